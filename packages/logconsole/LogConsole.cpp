#include "packages/logconsole/LogConsole.h"

#include <algorithm>
#include <vector>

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
  seen_ = engine::Debug::Lines().size();
}

void LogConsole::Take() {
  const std::vector<engine::LogLine> all = engine::Debug::Lines();
  // The log was cleared behind our back: start over from its first line.
  if (all.size() < seen_) seen_ = 0;
  const size_t first = all.size() > maxLines ? std::max(seen_, all.size() - maxLines) : seen_;
  for (size_t i = first; i < all.size(); ++i) lines_.push_back(all[i]);
  seen_ = all.size();
  while (lines_.size() > maxLines) lines_.pop_front();
}

}  // namespace logconsole
