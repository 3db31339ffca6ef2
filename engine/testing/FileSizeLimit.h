#pragma once

#include <sys/resource.h>

#include <cstddef>

namespace engine::testing {

// For as long as it lives, no file of this process grows past `bytes`: a write that would take it
// further writes what fits and then fails, as on a full disk. The signal that would end the
// process is ignored meanwhile.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

}  // namespace engine::testing
