#pragma once

#include <filesystem>
#include <string>

namespace engine {

// One copy of the game per data dir: an advisory lock on <dir>/cockpit-drive.lock, held while
// this object lives. The file names the holder's pid. The kernel drops the lock when its holder
// dies, so the file a killed copy leaves behind blocks nobody.
class DataDirLock {
 public:
  static constexpr const char* kFileName = "cockpit-drive.lock";

  enum class Outcome {
    Held,
    // Another copy holds the dir: the caller must not start.
    Taken,
    // No lock could be had (the dir cannot be written, no locks on its file system); the
    // caller may go on, unguarded.
    Unavailable,
  };

  // Tries once, without waiting; creates the dir when absent.
  explicit DataDirLock(const std::filesystem::path& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  Outcome outcome() const { return outcome_; }
  bool taken() const { return outcome_ == Outcome::Taken; }
  // Who holds the dir, or why there is no lock; empty when held.
  const std::string& message() const { return message_; }

  // Lets go of the lock early; the destructor does the same.
  void Release();

 private:
  void Acquire(const std::filesystem::path& dir);

  int fd_ = -1;
  bool writable_ = false;
  Outcome outcome_ = Outcome::Unavailable;
  std::string message_;
};

}  // namespace engine
