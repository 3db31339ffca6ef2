/*
 * Runs the remote configuration as three steps over the shared AnalyticsState: defaults are
 * installed, a fetch fills `fetched`, and activation copies that into `active`, which GetValue
 * searches before the defaults. Each asynchronous call takes its scripted reply at once, then
 * leaves the change of state and the callback to a completion given to the Dispatcher. The state's
 * mutex is held only for short reads and writes, never while a callback runs. Fetched values
 * therefore stay invisible to readers until they are activated.
 */
#include "sdk/analytics/RemoteConfig.h"

#include <sstream>

#include "engine/platform/Settings.h"
#include "sdk/analytics/AnalyticsState.h"
#include "sdk/analytics/LocalServer.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"

namespace sdk::analytics {
namespace {

constexpr const char* kSdk = "remoteconfig";

// Both fields must agree: a request can complete and still report Throttled, which brings no
// values.
bool Succeeded(const FetchResult& r) {
  return r.task == TaskStatus::Completed && r.status == LastFetchStatus::Success;
}

// The server's answer to a fetch that was not served from the cache.
FetchResult AskServer(const std::optional<Reply<FetchResult>>& scripted,
                      std::map<std::string, std::string>& values) {
  AnalyticsState& s = AnalyticsState::Get();
  // A scripted failure wins in both faces and leaves `values` empty.
  if (scripted && !Succeeded(scripted->value)) return scripted->value;
  if (!StandIns::defaultFace()) {
    std::lock_guard lock(s.mutex);
    values = s.serverValues;
    return scripted ? scripted->value : FetchResult{};
  }
  // A scripted success still reads the file in the default face, so a missing file turns it into a
  // failure.
  ServerRead read = LocalServer::Read(engine::Settings::Current().RemoteConfigFile());
  if (!read.ok) return {TaskStatus::Faulted, LastFetchStatus::Failure};
  values = std::move(read.values);
  return {TaskStatus::Completed, LastFetchStatus::Success};
}

void FinishFetch(const std::optional<Reply<FetchResult>>& scripted, bool fromCache,
                 const std::function<void(TaskStatus)>& done) {
  AnalyticsState& s = AnalyticsState::Get();
  std::map<std::string, std::string> values;
  // Done before the lock below, since AskServer may read a file and locks the same non-recursive
  // mutex itself. A cache hit counts as a success whatever a scripted reply says; only that
  // reply's timing is used.
  FetchResult result = fromCache ? FetchResult{} : AskServer(scripted, values);
  const engine::LocalDateTime now = Dispatcher::LocalNow();
  const double seconds = Dispatcher::Seconds();
  {
    std::lock_guard lock(s.mutex);
    if (fromCache) {
      // The fetch time and lastSuccessSeconds stay as they were, so cache hits do not extend the
      // cache's life.
      s.info.lastFetchStatus = LastFetchStatus::Success;
    } else if (Succeeded(result)) {
      s.fetched = std::move(values);
      // Set even if the new values equal the old ones, so the next successful activation answers
      // true.
      s.fetchedPending = true;
      s.info = {LastFetchStatus::Success, now};
      s.lastSuccessSeconds = seconds;
    } else {
      // {Completed, Throttled} is kept as Throttled, while {Faulted, Success} is recorded as
      // Failure because the request itself did not complete.
      s.info.lastFetchStatus =
          result.task == TaskStatus::Completed ? result.status : LastFetchStatus::Failure;
    }
  }
  Journal::Record(kSdk, "Fetched",
                  ToString(result.task) + ", " + ToString(result.status) +
                      (fromCache ? " (from the cache)" : ""));
  // Called with the lock released, so the callback may call info(), ActivateAsync or GetValue.
  if (done) done(result.task);
}

}  // namespace

RemoteConfig& RemoteConfig::DefaultInstance() {
  static RemoteConfig instance;
  // Runs the state's first-use setup even if the caller only keeps the reference.
  AnalyticsState::Get();
  return instance;
}

void RemoteConfig::SetDefaultsAsync(const std::map<std::string, ConfigVariant>& defaults,
                                    std::function<void(TaskStatus)> done) {
  AnalyticsState& s = AnalyticsState::Get();
  std::map<std::string, std::string> texts;
  // Converted during the call, so the completion does not depend on the caller's map.
  for (const auto& [key, value] : defaults) texts[key] = ConfigValue::ToText(value);
  Journal::Record(kSdk, "SetDefaultsAsync", std::to_string(texts.size()) + " default(s)");
  // Without a reply from the script, the call completes by itself on a worker.
  Reply<TaskStatus> reply = s.setDefaults.Take().value_or(
      Reply<TaskStatus>{TaskStatus::Completed, Timing::Worker(), true});
  if (!reply.answers) {
    Journal::Record(kSdk, "SetDefaultsAsync", "no answer");
    return;
  }
  // The lambda is mutable so that `texts` can be moved into the state, where it replaces all
  // earlier defaults; a status other than Completed leaves those in place.
  Dispatcher::Schedule(reply.timing, [texts = std::move(texts), status = reply.value,
                                      done = std::move(done)]() mutable {
    AnalyticsState& state = AnalyticsState::Get();
    if (status == TaskStatus::Completed) {
      std::lock_guard lock(state.mutex);
      state.defaults = std::move(texts);
    }
    Journal::Record(kSdk, "DefaultsSet", ToString(status));
    if (done) done(status);
  });
}

void RemoteConfig::FetchAsync(double cacheAgeSeconds, std::function<void(TaskStatus)> done) {
  AnalyticsState& s = AnalyticsState::Get();
  std::ostringstream age;
  age << "cache age " << cacheAgeSeconds << " s";
  Journal::Record(kSdk, "FetchAsync", age.str());
  const double now = Dispatcher::Seconds();
  bool fromCache = false;
  {
    std::lock_guard lock(s.mutex);
    // The age is judged at the time of the call. With a cache age of 3600 and a last success at
    // second 100, a call at 3000 is served from the cache (2900 < 3600) and one at 3700 is not
    // (3600 is not below 3600). An age of zero or less always fetches.
    fromCache = cacheAgeSeconds > 0.0 && s.lastSuccessSeconds &&
                now - *s.lastSuccessSeconds < cacheAgeSeconds;
    if (!fromCache) s.info.lastFetchStatus = LastFetchStatus::Pending;
  }
  std::optional<Reply<FetchResult>> scripted = s.fetch.Take();
  // With no answer `done` is never called, and unless the cache served the call, info() goes on
  // saying Pending.
  if (scripted && !scripted->answers) {
    Journal::Record(kSdk, "FetchAsync", "no answer");
    return;
  }
  Timing timing = scripted ? scripted->timing : Timing::Worker();
  Dispatcher::Schedule(timing, [scripted, fromCache, done = std::move(done)] {
    FinishFetch(scripted, fromCache, done);
  });
}

FetchInfo RemoteConfig::info() const {
  AnalyticsState& s = AnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  return s.info;
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  AnalyticsState& s = AnalyticsState::Get();
  Journal::Record(kSdk, "ActivateAsync");
  Reply<TaskStatus> reply =
      s.activate.Take().value_or(Reply<TaskStatus>{TaskStatus::Completed, Timing::Worker(), true});
  if (!reply.answers) {
    Journal::Record(kSdk, "ActivateAsync", "no answer");
    return;
  }
  Dispatcher::Schedule(reply.timing, [status = reply.value, done = std::move(done)] {
    AnalyticsState& state = AnalyticsState::Get();
    bool activated = false;
    if (status == TaskStatus::Completed) {
      std::lock_guard lock(state.mutex);
      // Checked when the completion runs, so a fetch that finishes after the call but before this
      // point is still activated. A second activation without a new fetch answers false.
      if (state.fetchedPending) {
        // Replaces the whole set: a key the server no longer sends falls back to its default.
        state.active = state.fetched;
        state.fetchedPending = false;
        activated = true;
      }
    }
    Journal::Record(kSdk, "Activated", activated ? "true" : "false");
    if (done) done(activated);
  });
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
  AnalyticsState& s = AnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  // An activated value wins even if its text is empty.
  if (auto it = s.active.find(key); it != s.active.end()) return {it->second, ValueSource::Remote};
  if (auto it = s.defaults.find(key); it != s.defaults.end())
    return {it->second, ValueSource::Default};
  return {};
}

}  // namespace sdk::analytics
