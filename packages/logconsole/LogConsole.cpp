#include "packages/logconsole/LogConsole.h"

namespace logconsole {

void LogConsole::Awake() {
  Take();
}

// Late in the frame, so the lines of this frame's updates show at once.
void LogConsole::LateUpdate() {
  Take();
}

void LogConsole::Clear() {
  lines_.clear();
  seen_ = engine::Debug::LineCount();
}

void LogConsole::Take() {
  for (auto& line : engine::Debug::LinesSince(seen_)) lines_.push_back(std::move(line));
  while (lines_.size() > maxLines) lines_.pop_front();
}

}  // namespace logconsole
