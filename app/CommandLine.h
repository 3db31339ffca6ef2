#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/AutoplayOptions.h"

namespace app {

// What `cockpit-drive [options] [autoplay [options]]` asks for.
struct CommandLine {
  enum class Command { Play, Autoplay };

  // The exit statuses of every command, option errors included.
  // Ok: a plain run ended, every level asked for was won, or the help was shown.
  static constexpr int kOk = 0;
  // GaveUp: the autoplay gave up on a level, was stopped by a signal, or could not save its
  // events.
  static constexpr int kGaveUp = 1;
  // CannotStart: the options are wrong, or the game could not start.
  static constexpr int kCannotStart = 2;

  Command command = Command::Play;
  // The plain run's options.
  std::string settingsPath;
  std::string dataDir;
  uint64_t frames = 600;
  AutoplayOptions autoplay;
  // Set when the process is to end at once: the help was shown (kOk), or the options are wrong
  // (kCannotStart; the fault has been written to `err`).
  std::optional<int> exitStatus;

  static CommandLine Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};

}  // namespace app
