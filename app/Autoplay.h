#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/AutoplayOptions.h"

namespace app {

// `cockpit-drive autoplay`: boots the game as a phone would (the persistent services, then
// "Splash", which loads "GamePlay") on a stepped clock, headless and faster than real time, and
// lets the Driver play it until the levels asked for are won or a level runs out of time. A run is
// repeatable: the same seed and the same stored progress give the same events.
class Autoplay {
 public:
  struct Result {
    // 0: every level asked for was won, and the progress and events were saved; 1: the run gave
    // up, was stopped by a signal, or could not save its progress or its events; 2: it could not
    // start.
    int exitCode = 0;
    // Why it gave up or could not start; empty when every level was won.
    std::string message;
    // Where the progress went, and whether that was a temporary dir, removed at the end.
    std::string dataDir;
    bool dataDirRemoved = false;
    // Where the event lines went ("-": standard output; empty: nowhere), and whether every
    // one of them got there.
    std::string eventsPath;
    bool eventsSaved = true;
    AutoplayOptions::Mode mode = AutoplayOptions::Mode::Main;
    int levelsWanted = 0;
    int levelsWon = 0;
    int levelsFailed = 0;
    int32_t coins = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    int32_t seed = 0;
    // Times the app came back from the background (--resume-every).
    int resumes = 0;
    // The preference store could not put the run's progress on disk.
    bool savingFailed = false;
    // "<game seconds> <event name>", in the order the game logged them.
    std::vector<std::string> eventLines;

    // The lines the command prints at the end.
    std::string Summary() const;
  };

  // One frame of the stepped clock: one physics step per frame.
  static constexpr double kFrameTime = 1.0 / 50.0;

  // `console` gets the game console's warnings and errors as they come (nothing when null),
  // and the progress lines; with `verbose` the whole console goes to standard error instead.
  // A SIGINT or SIGTERM caught by StopSignal ends the run after the current frame.
  static Result Run(const AutoplayOptions& options, std::ostream* console);
};

}  // namespace app
