#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// Reads a small text file that a player or a tool put in place (settings, local remote values).
// Only a regular file of bounded size is read, so a FIFO, a device or a runaway file can neither
// hang nor exhaust the start of the game.
class TextFile {
 public:
  enum class Status { Read, Missing, NotAFile, TooLarge, Unreadable };

  struct Result {
    Status status = Status::Missing;
    std::string text;
    // What went wrong, in words to follow the file's name ("is not a regular file"); empty
    // once read.
    std::string fault;

    bool ok() const { return status == Status::Read; }
  };

  static constexpr std::size_t kDefaultLimit = std::size_t{1} << 20;

  static Result Read(const std::filesystem::path& path, std::size_t limit = kDefaultLimit);
};

}  // namespace engine
