#pragma once

#include <cstddef>
#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/platform/Debug.h"

namespace logconsole {

// The in-game log console that the debug switch opens: it shows the last lines of the engine's
// log, including those written before it was made, and keeps up as new ones arrive.
class LogConsole : public engine::Behaviour {
 public:
  // Lines kept; older ones scroll away.
  size_t maxLines = 200;
  bool visible = true;

  const std::deque<engine::LogLine>& lines() const { return lines_; }
  // Empties the console (the engine's log keeps its lines).
  void Clear();
  void Toggle() { visible = !visible; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void Take();

  std::deque<engine::LogLine> lines_;
  uint64_t seen_ = 0;  // lines of the engine log taken so far
};

}  // namespace logconsole
