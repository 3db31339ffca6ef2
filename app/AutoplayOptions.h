#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

// What `cockpit-drive autoplay` was asked to do.
struct AutoplayOptions {
  enum class Mode { Main, Challenge };

  Mode mode = Mode::Main;
  // Levels to win before the run ends.
  int levels = 3;
  // Seeds the game's shared generator; drawn at random (and reported) when not given.
  std::optional<int32_t> seed;
  // Where the event lines go: empty for nowhere, "-" for standard output, else a file.
  std::string eventsPath;
  // settings.json to read; empty: the one in the data dir.
  std::string settingsPath;
  // The data dir; empty: the game's usual one (a new temporary one with `fresh`).
  std::string dataDir;
  // Start from an empty data dir: a new temporary one, or the given one when it is empty.
  bool fresh = false;
  // Seconds of game time each level may take, retries included, before the run gives up.
  double levelTimeLimit = 240.0;
  // Echo the whole console to standard error, not only its warnings and errors.
  bool verbose = false;
  // The phone reports no network from the start, so the game plays offline throughout.
  bool offline = false;
  // Seconds of game time between two trips of the app to the background and back (0: never).
  double resumeEverySeconds = 0.0;
};

}  // namespace app
