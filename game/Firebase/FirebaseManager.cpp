/*
 * Brings the analytics SDK up through a chain of completions and serves events and remote values
 * from the state they share. Awake starts the dependency check; its completion enables collection,
 * asks for the instance id, flushes the queued events and installs the defaults, after which come
 * the fetch and the activation. A failed check or fetch ends the chain there, and the flags that
 * later steps would set stay false. Events wait in the queue until the flush, while the getters
 * return empty values until the remote handle is stored.
 */
#include "game/Firebase/FirebaseManager.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/RemoteConfig.h"

namespace CorvaneAssets::Firebase {

// Shared with the SDK's completions, so it outlives the component while one is still pending.
struct FirebaseManager::State {
  // Guards offlineEvents and every change of initialized.
  std::mutex lock;
  // Names in the order they were logged; emptied by SendQueued.
  std::vector<std::string> offlineEvents;
  // Atomic so that Initialized() can read it without the lock, though it is written with the lock
  // held.
  std::atomic<bool> initialized{false};
  std::atomic<bool> dataLoaded{false};
  // Cleared when the component goes: a late completion then does nothing.
  std::atomic<bool> alive{true};
  // Not owned: it points at the SDK's default instance. Null until InstallDefaults stores it,
  // which is how the getters know that there is nothing to read yet.
  std::atomic<sdk::analytics::RemoteConfig*> remoteConfig{nullptr};

  // Guards what the completions publish for the main thread.
  mutable std::mutex publishLock;
  std::shared_ptr<const sdk::analytics::App> app;
  std::string instanceId;

  // The editor table as it stood when the component woke; the completions read this copy.
  std::vector<DefaultValue> defaultValues;
};

namespace {

using State = FirebaseManager::State;
using ValueType = FirebaseManager::DefaultValue::ValueType;

std::string_view Trim(std::string_view text) {
  // The cast matters: std::isspace is undefined for a negative char, which a non-ASCII byte can
  // be.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Ignores case and outer blanks, so " TRUE " reads as true; "1" or "yes" gives nullopt, and the
// caller chooses what that means.
std::optional<bool> ReadBool(std::string_view text) {
  text = Trim(text);
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

template <class T>
std::optional<T> ReadNumber(std::string_view text) {
  text = Trim(text);
  // std::from_chars takes no leading plus, so one is removed here and "+5" reads as 5. The second
  // sign test rejects "+-5", which would otherwise be read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
  }
  T value{};
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // The whole text has to be used up: "12abc" stops at the 'a' and is refused, as is a number too
  // large for T.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // For floating types std::from_chars also accepts "inf" and "nan"; neither may pass as a
    // configured number.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// Cuts at every semicolon and keeps empty pieces, so positions hold: "a;;b" gives "a", "" and "b".
// Empty text gives one empty piece, not an empty list.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find(';'); at != std::string::npos; at = text.find(';', start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.push_back(text.substr(start));
  return pieces;
}

const char* TypeName(ValueType type) {
  switch (type) {
    case ValueType::Bool:
      return "Bool";
    case ValueType::Long:
      return "Long";
    case ValueType::Double:
      return "Double";
    default:
      return "String";
  }
}

std::string TimeText(const engine::LocalDateTime& t) {
  // The normal text takes 19 characters and the terminator; snprintf cuts off anything beyond the
  // buffer. Month comes before day.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year,
                t.hour, t.minute, t.second);
  return buffer;
}

std::string SenderText(const engine::Object* sender) {
  return sender ? sender->name() : "";
}

// A typed default read from its text; empty when the row cannot be installed.
std::optional<sdk::analytics::ConfigVariant> ReadDefault(const FirebaseManager::DefaultValue& row) {
  switch (row.Type) {
    case ValueType::Bool:
      if (auto value = ReadBool(row.Value)) return *value;
      break;
    case ValueType::Long:
      if (auto value = ReadNumber<int64_t>(row.Value)) return *value;
      break;
    case ValueType::Double:
      if (auto value = ReadNumber<double>(row.Value)) return *value;
      break;
    default:
      break;
  }
  return std::nullopt;
}

// The defaults as the SDK takes them. A bad row is skipped with one warning so that one typo in
// the editor table cannot switch every other default off.
std::map<std::string, sdk::analytics::ConfigVariant> DefaultsMap(
    const std::vector<FirebaseManager::DefaultValue>& rows) {
  std::map<std::string, sdk::analytics::ConfigVariant> defaults;
  for (const auto& row : rows) {
    const int type = static_cast<int>(row.Type);
    // An enum class can hold an integer outside its named values, so a row with such a type is
    // dropped before the switches see it.
    if (type < 0 || type > 3) continue;
    // Only installed rows count as taken. If the first row for a key was skipped as unreadable, a
    // later valid row for that key still goes in.
    if (defaults.contains(row.Key)) {
      engine::Debug::LogWarning("Remote Config Default Value for " + row.Key +
                                " stands twice in the table; the later row is skipped");
      continue;
    }
    // Strings go in untrimmed and may be empty; the blank test below applies to the other types.
    if (row.Type == ValueType::String) {
      defaults.emplace(row.Key, row.Value);
      continue;
    }
    if (Trim(row.Value).empty()) {
      engine::Debug::LogWarning("Remote Config Default Value for " + row.Key + " is Empty");
      continue;
    }
    auto value = ReadDefault(row);
    if (!value) {
      engine::Debug::LogWarning("Remote Config Default Value for " + row.Key + " (" + row.Value +
                                ") is not a valid " + TypeName(row.Type) + "; the row is skipped");
      continue;
    }
    defaults.emplace(row.Key, std::move(*value));
  }
  return defaults;
}

// Runs after InstallDefaults has stored the handle, so the load is not null here.
void Activate(const std::shared_ptr<State>& state) {
  sdk::analytics::RemoteConfig* remote = state->remoteConfig.load();
  const sdk::analytics::FetchInfo info = remote->info();
  // A completed task says only that the fetch ended; this status says whether it brought data.
  // Otherwise dataLoaded stays false.
  if (info.lastFetchStatus != sdk::analytics::LastFetchStatus::Success) return;
  // The fetch time is copied into the completion, which may run after info is gone. Its bool is
  // ignored: dataLoaded turns true whichever value arrives.
  remote->ActivateAsync([state, fetchTime = info.fetchTime](bool) {
    if (!state->alive) return;
    engine::Debug::Log(
        engine::Format("Remote data loaded and ready (last fetch time {0}).", TimeText(fetchTime)));
    state->dataLoaded = true;
  });
}

void Fetch(const std::shared_ptr<State>& state) {
  engine::Debug::Log("Fetching Remote Config data...");
  // A cache age of zero: values cached on the device never stand in for the server's.
  state->remoteConfig.load()->FetchAsync(0.0, [state](sdk::analytics::TaskStatus status) {
    if (!state->alive) return;
    if (status != sdk::analytics::TaskStatus::Completed) {
      engine::Debug::LogWarning(engine::Format("{0} incomplete: Status '{1}'", "FetchAsync",
                                               sdk::analytics::ToString(status)));
      return;
    }
    Activate(state);
  });
}

void InstallDefaults(const std::shared_ptr<State>& state) {
  sdk::analytics::RemoteConfig& remote = sdk::analytics::RemoteConfig::DefaultInstance();
  // Stored before SetDefaultsAsync, because its completion leads to Fetch, which uses the handle
  // without a null test.
  state->remoteConfig = &remote;
  auto defaults = DefaultsMap(state->defaultValues);
  engine::Debug::Log("Remote Config Ready to Fetch Data!");
  // The status is not looked at, so the fetch goes ahead even when setting the defaults did not
  // complete.
  remote.SetDefaultsAsync(defaults, [state](sdk::analytics::TaskStatus) {
    if (state->alive) Fetch(state);
  });
}

void RequestInstanceId(const std::shared_ptr<State>& state) {
  sdk::analytics::Analytics::RequestAppInstanceId(
      [state](const sdk::analytics::InstanceIdResult& result) {
        if (!state->alive) return;
        if (result.task != sdk::analytics::TaskStatus::Completed) {
          engine::Debug::Log("Failed to get Firebase App Instance ID.");
          return;
        }
        {
          // Firebase_Instance_ID copies this string on another thread, so the write needs the
          // lock. The inner block releases it before logging.
          std::lock_guard guard(state->publishLock);
          state->instanceId = result.id;
        }
        engine::Debug::Log("Firebase App Instance ID: " + result.id);
      });
}

// Holds the lock over the whole flush and the change of the flag. With A and B queued, a C logged
// meanwhile waits in Send, then finds initialized true and goes out third; setting the flag first
// without the lock would let C overtake them.
void SendQueued(State& state) {
  std::lock_guard guard(state.lock);
  // A repeated call has nothing left to do.
  if (state.initialized) return;
  for (const auto& name : state.offlineEvents) sdk::analytics::Analytics::LogEvent(name);
  state.offlineEvents.clear();
  state.initialized = true;
}

void OnDependencies(const std::shared_ptr<State>& state,
                    const sdk::analytics::DependencyResult& result) {
  if (!state->alive) return;
  // A check that ended without a status leaves everything off, silently.
  if (result.task != sdk::analytics::TaskStatus::Completed) return;
  if (result.status != sdk::analytics::DependencyStatus::Available) {
    engine::Debug::LogWarning(engine::Format("Could not resolve all Firebase dependencies: {0}",
                                             sdk::analytics::ToString(result.status)));
    return;
  }
  engine::Debug::Log("Firebase Initialized");
  {
    std::lock_guard guard(state->publishLock);
    state->app = sdk::analytics::Analytics::DefaultApp();
  }
  // Comes before SendQueued so that the queued events go out with collection enabled.
  sdk::analytics::Analytics::SetCollectionEnabled(true);
  RequestInstanceId(state);
  SendQueued(*state);
  InstallDefaults(state);
}

}  // namespace

// Created with the component, so the getters and the event queue work even before Awake. State has
// to be complete here, which is why the constructor is not in the header.
FirebaseManager::FirebaseManager() : _state(std::make_shared<State>()) {}

FirebaseManager::~FirebaseManager() = default;

void FirebaseManager::Awake() {
  // A second manager removes its object and returns before the dependency check, so it neither
  // replaces Main nor starts a second chain.
  if (Main && Main.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  Main = this;
  engine::DontDestroyOnLoad(&gameObject());
  // Copied before the check begins, since a completion may read the table from the worker thread
  // and takes no lock for it. Nothing changes the copy afterwards.
  _state->defaultValues = _defaultValues;
  sdk::analytics::Analytics::CheckDependencies(
      [state = _state](const sdk::analytics::DependencyResult& result) {
        OnDependencies(state, result);
      });
}

void FirebaseManager::OnDestroy() {
  // Only the flag changes; the state is freed when the last pending completion lets go of it.
  _state->alive = false;
}

std::string FirebaseManager::Firebase_Instance_ID() const {
  std::lock_guard guard(_state->publishLock);
  return _state->instanceId;
}

bool FirebaseManager::Initialized() const {
  return _state->initialized;
}

bool FirebaseManager::dataLoaded() const {
  return _state->dataLoaded;
}

void FirebaseManager::LogEvent(const std::string& eventName) {
  engine::Debug::Log("Logging Firebase event " + eventName);
  Send(eventName);
}

void FirebaseManager::LogEvent(const std::string& eventName, const engine::Object* sender) {
  engine::Debug::Log("Logging Firebase event " + eventName + " by " + SenderText(sender), sender);
  Send(eventName);
}

void FirebaseManager::Send(const std::string& eventName) {
  // Development builds drop the event before the queue, so OfflineEventCount does not grow; the
  // debug line has already been written by LogEvent.
  if (engine::Application::isDevelopmentBuild()) return;
  // The flag is tested under the lock although it is atomic. Otherwise SendQueued could finish
  // between the test and the push_back, leaving the event in a queue that is not flushed again.
  std::lock_guard guard(_state->lock);
  if (_state->initialized) {
    sdk::analytics::Analytics::LogEvent(eventName);
    return;
  }
  _state->offlineEvents.push_back(eventName);
}

void FirebaseManager::SetScreen(const std::string& screenName, const engine::Object* sender) {
  // Screens are not queued as events are: one set too early is dropped with this warning.
  if (!Initialized()) {
    engine::Debug::LogWarning("Could not set Screen name, Firebase not yet initialized." +
                              screenName);
    return;
  }
  engine::Debug::Log("Setting Firebase screen " + screenName + " by " + SenderText(sender), sender);
  if (engine::Application::isDevelopmentBuild()) return;
  sdk::analytics::Analytics::LogEvent(
      sdk::analytics::Analytics::kScreenViewEvent,
      {{sdk::analytics::Analytics::kScreenNameParameter, screenName}});
}

std::size_t FirebaseManager::OfflineEventCount() const {
  std::lock_guard guard(_state->lock);
  return _state->offlineEvents.size();
}

// Without a handle this and the getters below return an empty value, false or zero, which a caller
// can't tell from a real one; the TryGet forms report the difference.
std::string FirebaseManager::GetString(const std::string& key) const {
  auto* remote = _state->remoteConfig.load();
  return remote ? remote->GetValue(key).StringValue() : std::string();
}

bool FirebaseManager::GetBool(const std::string& key) const {
  auto* remote = _state->remoteConfig.load();
  return remote && remote->GetValue(key).BoolValue();
}

int64_t FirebaseManager::GetLong(const std::string& key) const {
  auto* remote = _state->remoteConfig.load();
  return remote ? remote->GetValue(key).LongValue() : 0;
}

double FirebaseManager::GetDouble(const std::string& key) const {
  auto* remote = _state->remoteConfig.load();
  return remote ? remote->GetValue(key).DoubleValue() : 0.0;
}

std::vector<std::string> FirebaseManager::GetStrings(const std::string& key) const {
  // Returns no elements without a handle; splitting the empty text from GetString would give one.
  if (!_state->remoteConfig.load()) return {};
  return Split(GetString(key));
}

std::vector<bool> FirebaseManager::GetBools(const std::string& key) const {
  std::vector<bool> values;
  for (const auto& piece : GetStrings(key)) values.push_back(ReadBool(piece).value_or(false));
  return values;
}

// An unreadable piece becomes zero instead of being left out, so the indexes still match the text:
// "1;x; 3" gives 1, 0, 3.
std::vector<int64_t> FirebaseManager::GetLongs(const std::string& key) const {
  std::vector<int64_t> values;
  for (const auto& piece : GetStrings(key))
    values.push_back(ReadNumber<int64_t>(piece).value_or(0));
  return values;
}

std::vector<double> FirebaseManager::GetDoubles(const std::string& key) const {
  std::vector<double> values;
  for (const auto& piece : GetStrings(key))
    values.push_back(ReadNumber<double>(piece).value_or(0.0));
  return values;
}

// Shared body of the typed TryGet methods, with the getter passed as a member pointer. The result
// says only whether the remote handle exists: an unreadable list element still gives true with its
// fallback in place.
template <class T, class Read>
bool FirebaseManager::TryGet(const std::string& key, T& value, Read read) const {
  if (!_state->remoteConfig.load()) {
    // The caller's old value is overwritten on failure too, so a default placed in it beforehand
    // is lost.
    value = T{};
    engine::Debug::LogWarning("Could not fetch Value for " + key +
                              ", Remote Config not yet initialized.");
    return false;
  }
  value = (this->*read)(key);
  return true;
}

bool FirebaseManager::TryGetString(const std::string& key, std::string& value) const {
  return TryGet(key, value, &FirebaseManager::GetString);
}
bool FirebaseManager::TryGetBool(const std::string& key, bool& value) const {
  return TryGet(key, value, &FirebaseManager::GetBool);
}
bool FirebaseManager::TryGetLong(const std::string& key, int64_t& value) const {
  return TryGet(key, value, &FirebaseManager::GetLong);
}
bool FirebaseManager::TryGetDouble(const std::string& key, double& value) const {
  return TryGet(key, value, &FirebaseManager::GetDouble);
}
// For the list forms T is a vector, so failure empties the caller's list and success replaces its
// contents rather than appending.
bool FirebaseManager::TryGetStrings(const std::string& key, std::vector<std::string>& value) const {
  return TryGet(key, value, &FirebaseManager::GetStrings);
}
bool FirebaseManager::TryGetBools(const std::string& key, std::vector<bool>& value) const {
  return TryGet(key, value, &FirebaseManager::GetBools);
}
bool FirebaseManager::TryGetLongs(const std::string& key, std::vector<int64_t>& value) const {
  return TryGet(key, value, &FirebaseManager::GetLongs);
}
bool FirebaseManager::TryGetDoubles(const std::string& key, std::vector<double>& value) const {
  return TryGet(key, value, &FirebaseManager::GetDoubles);
}

}  // namespace CorvaneAssets::Firebase
