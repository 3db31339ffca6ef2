#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces a small file whole or not at all: the text goes to a temporary file in the same dir,
// is flushed to the disk and renamed over the old file. A full disk, a read-only dir or a crash
// half-way leaves the old file as it was, never half of the new one.
class AtomicFile {
 public:
  // False with what went wrong in `fault`. A path that holds something other than a regular file
  // (a dir, a pipe, a device) is refused rather than replaced; a symbolic link is written through.
  static bool Write(const std::filesystem::path& file, std::string_view text, std::string& fault);
};

}  // namespace engine
