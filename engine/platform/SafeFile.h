#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class SafeReadStatus { Ok, Missing, NotRegular, TooLarge, Unreadable };

struct SafeRead {
  SafeReadStatus status = SafeReadStatus::Missing;
  std::string text;
  // Why it could not be read, in words for a warning (empty for Ok and Missing).
  std::string fault;
};

// Reads files that anyone may have put in the data dir: only regular files, only up to a bound,
// and never waiting on a pipe or a device.
class SafeFile {
 public:
  static SafeRead Read(const std::filesystem::path& file, std::size_t maxBytes);
  // Renames a damaged file to "<file>.corrupt" (".corrupt.N" when that is taken), so a fresh one
  // can take its place without the old contents being lost. False with the fault when it cannot.
  static bool MoveAside(const std::filesystem::path& file, std::filesystem::path& target,
                        std::string& fault);
};

}  // namespace engine
