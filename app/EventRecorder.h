#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"

namespace app {

// Records every analytics event the game logs, as "<game seconds, 2 decimals> <event name>".
// It reads the analytics manager's own console line, the one door every event of the game goes
// through, so it sees the events in the order and in the frame they were logged, whether or not
// the analytics SDK is ready yet and also in development builds (which send nothing). It
// watches the console as a debugger would, so a release run, whose debug switch turns the
// console off, is recorded all the same. The same pass echoes the console's warnings and
// errors, so a run that hides the console still shows what went wrong.
class EventRecorder {
 public:
  // Only lines written from now on count.
  EventRecorder();
  ~EventRecorder();
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  // Each new line is also written here (and flushed at Finish). After a failed write nothing
  // more is written there, and outputFailed() tells.
  void SetOutput(std::ostream* out) { out_ = out; }
  bool outputFailed() const { return outputFailed_; }
  void SetEchoWarnings(std::ostream* warnings) { warnings_ = warnings; }

  // Takes the console lines written since the last call; their events are stamped with
  // `gameSeconds`, the game time of the frame that wrote them.
  void Collect(double gameSeconds);
  void Finish();

  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<std::string>& names() const { return names_; }

  static constexpr const char* kEventLinePrefix = "Logging Firebase event ";

 private:
  void Write(const std::string& line);

  // Written by the monitor on whichever thread logs, taken by Collect.
  std::mutex pendingMutex_;
  std::vector<engine::LogLine> pending_;
  std::atomic<bool> anyPending_{false};
  uint64_t monitor_;
  std::ostream* out_ = nullptr;
  std::ostream* warnings_ = nullptr;
  bool outputFailed_ = false;
  std::vector<std::string> lines_;
  std::vector<std::string> names_;
};

}  // namespace app
