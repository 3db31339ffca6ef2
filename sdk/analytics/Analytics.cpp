/*
 * Answers dependency and instance id requests and records events for the analytics SDK. Both
 * requests take a scripted reply if one is queued, else a default, and deliver it through the
 * Dispatcher; a reply marked as not answering leaves the callback uncalled. Accepted events go to
 * the journal, the in-memory list and, in the default face, the outbox; with collection off, only
 * the journal notes them. AnalyticsState's mutex guards the switch and the list.
 */
#include "sdk/analytics/Analytics.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/Application.h"
#include "engine/time/MainThreadExecutor.h"
#include "sdk/analytics/AnalyticsState.h"
#include "sdk/analytics/InstanceIdStore.h"
#include "sdk/analytics/Outbox.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"

namespace sdk::analytics {
namespace {

constexpr const char* kSdk = "analytics";
constexpr std::size_t kEventCapacity = 50000;

std::string ValueText(const ParameterValue& value) {
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  if (auto* whole = std::get_if<int64_t>(&value)) return std::to_string(*whole);
  // The stream keeps six significant digits by default: 1234567.5 reads "1.23457e+06". This text
  // goes to the journal; OutboxLine() writes the value itself.
  std::ostringstream out;
  out << std::get<double>(value);
  return out.str();
}

std::string Describe(const std::string& name, const std::vector<Parameter>& parameters) {
  std::string text = name;
  for (const auto& p : parameters) text += " " + p.name + "=" + ValueText(p.value);
  return text;
}

// Zero-padded local time with no zone offset: hour 7, minute 8, second 9, millisecond 12 ends in
// "T07:08:09.012".
std::string TimeText(const engine::LocalDateTime& t) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.millisecond);
  return buffer;
}

std::string OutboxLine(const std::string& name, const std::vector<Parameter>& parameters) {
  nlohmann::json params = nlohmann::json::object();
  // The visit keeps each value's type, so numbers stay numbers in the JSON. Of two parameters with
  // the same name the last wins here, though the journal text shows both.
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  nlohmann::json line = {
      {"event", name}, {"params", params}, {"time", TimeText(Dispatcher::LocalNow())}};
  return line.dump();
}

}  // namespace

void Analytics::CheckDependencies(std::function<void(const DependencyResult&)> done) {
  AnalyticsState& s = AnalyticsState::Get();
  Journal::Record(kSdk, "CheckDependencies");
  Reply<DependencyResult> reply =
      s.dependencyCheck.Take().value_or(Reply<DependencyResult>{{}, Timing::Worker(), true});
  if (!reply.answers) {
    Journal::Record(kSdk, "CheckDependencies", "no answer");
    return;
  }
  Dispatcher::Schedule(reply.timing, [done = std::move(done), result = reply.value] {
    Journal::Record(kSdk, "DependencyCheckDone",
                    ToString(result.task) + ", " + ToString(result.status));
    if (done) done(result);
  });
}

std::shared_ptr<const App> Analytics::DefaultApp() {
  AnalyticsState::Get();
  // Each call makes a new App, so two results differ as pointers even when their contents match.
  return std::make_shared<const App>(App{"[DEFAULT]", engine::Application::identifier()});
}

void Analytics::SetCollectionEnabled(bool enabled) {
  AnalyticsState& s = AnalyticsState::Get();
  Journal::Record(kSdk, "SetCollectionEnabled", enabled ? "on" : "off");
  std::lock_guard lock(s.mutex);
  s.collectionEnabled = enabled;
}

bool Analytics::collectionEnabled() {
  AnalyticsState& s = AnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  return s.collectionEnabled;
}

void Analytics::RequestAppInstanceId(std::function<void(const InstanceIdResult&)> done) {
  AnalyticsState& s = AnalyticsState::Get();
  Journal::Record(kSdk, "RequestAppInstanceId");
  // Kept as an optional, because the scheduled task later uses it to tell a scripted result from
  // the default.
  std::optional<Reply<InstanceIdResult>> scripted = s.instanceId.Take();
  if (scripted && !scripted->answers) {
    Journal::Record(kSdk, "RequestAppInstanceId", "no answer");
    return;
  }
  Timing timing = scripted ? scripted->timing : Timing::Worker();
  Dispatcher::Schedule(timing, [done = std::move(done), scripted] {
    // The id store is reached only when nothing was scripted, and then inside the scheduled task
    // rather than in the caller.
    InstanceIdResult result =
        scripted ? scripted->value
                 : InstanceIdResult{TaskStatus::Completed, InstanceIdStore::LoadOrCreate()};
    // An id scripted together with an uncompleted task is removed, so the callback sees an id only
    // on completion.
    if (result.task != TaskStatus::Completed) result.id.clear();
    Journal::Record(kSdk, "AppInstanceIdDone", ToString(result.task));
    if (done) done(result);
  });
}

void Analytics::LogEvent(const std::string& name) {
  LogEvent(name, {});
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  AnalyticsState& s = AnalyticsState::Get();
  const std::string description = Describe(name, parameters);
  {
    // The check and the store share one lock, so collection cannot be switched off between them.
    std::lock_guard lock(s.mutex);
    if (!s.collectionEnabled) {
      Journal::Record(kSdk, "LogEvent", description + " (dropped: collection is off)");
      return;
    }
    Journal::Record(kSdk, "LogEvent", description);
    s.events.push_back({name, parameters, engine::MainThreadExecutor::IsMainThread()});
    // Event 50,001 pushes out the oldest, so the list keeps the newest 50,000; lines already in
    // the outbox are not removed here.
    if (s.events.size() > kEventCapacity) s.events.erase(s.events.begin());
    // Under the same lock, so the outbox keeps the order in which events were accepted.
    if (StandIns::defaultFace()) Outbox::Append(OutboxLine(name, parameters));
  }
}

}  // namespace sdk::analytics
