#include "app/EventRecorder.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "engine/platform/Debug.h"

namespace app {

namespace {

// The manager's line names the sender after the event when one is given; event names never
// hold " by ".
constexpr std::string_view kSenderSeparator = " by ";

std::string Stamp(double gameSeconds, const std::string& name) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", gameSeconds);
  return std::string(seconds) + " " + name;
}

}  // namespace

EventRecorder::EventRecorder()
    : monitor_(engine::Debug::AddMonitor([this](const engine::LogLine& line) {
        std::lock_guard lock(pendingMutex_);
        pending_.push_back(line);
        anyPending_.store(true, std::memory_order_release);
      })) {}

EventRecorder::~EventRecorder() {
  engine::Debug::RemoveMonitor(monitor_);
}

void EventRecorder::Collect(double gameSeconds) {
  // Most frames log nothing. A line logged after this look is collected next frame.
  if (!anyPending_.load(std::memory_order_acquire)) return;
  std::vector<engine::LogLine> taken;
  {
    std::lock_guard lock(pendingMutex_);
    taken.swap(pending_);
    anyPending_.store(false, std::memory_order_release);
  }
  constexpr std::string_view prefix = kEventLinePrefix;
  for (const engine::LogLine& line : taken) {
    if (line.type != engine::LogType::Log) {
      if (warnings_)
        *warnings_ << (line.type == engine::LogType::Warning ? "warning: " : "error: ") << line.text
                   << '\n';
      continue;
    }
    if (!line.text.starts_with(prefix)) continue;
    std::string name = line.text.substr(prefix.size());
    if (const auto sender = name.find(kSenderSeparator); sender != std::string::npos)
      name.resize(sender);
    lines_.push_back(Stamp(gameSeconds, name));
    names_.push_back(std::move(name));
    Write(lines_.back());
  }
}

void EventRecorder::Finish() {
  if (!out_ || outputFailed_) return;
  // A full disk often shows only when the buffer goes out.
  out_->flush();
  outputFailed_ = !*out_;
}

void EventRecorder::Write(const std::string& line) {
  if (!out_ || outputFailed_) return;
  *out_ << line << '\n';
  outputFailed_ = !*out_;
}

}  // namespace app
