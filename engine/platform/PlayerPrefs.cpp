#include "engine/platform/PlayerPrefs.h"

#include <atomic>
#include <cstdio>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>

#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PrefsStore.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
  double lastSync = 0.0;  // real time of the last sync
  // Nothing to commit or sync since the last flush: the frame's flush takes no lock. Cleared,
  // under the lock, by everything that can give the store work.
  std::atomic<bool> settled{false};
  // Keys already warned about for holding another type, once per key and store.
  std::set<std::string> mistyped;
};

State& state() {
  static State s;
  return s;
}

const char* KindName(std::size_t index) {
  static constexpr const char* kNames[] = {"an integer", "a float", "a text"};
  return index < std::size(kNames) ? kNames[index] : "a value";
}

// The key in quotes, control characters escaped, so the warning stays one line.
std::string Quoted(const std::string& key) {
  std::string text = "\"";
  for (unsigned char c : key) {
    if (c >= 0x20 && c != 0x7f && c != '"' && c != '\\') {
      text += static_cast<char>(c);
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    text += escaped;
  }
  return text + "\"";
}

// Called with the lock held: a key met as another type than the one asked for.
void WarnMistyped(State& s, const std::string& key, std::size_t held, std::size_t wanted,
                  bool writing) {
  if (held == wanted || !s.mistyped.insert(key).second) return;
  const std::string what = "PlayerPrefs: " + Quoted(key) + " holds " + KindName(held) + " where " +
                           KindName(wanted) + " is wanted; ";
  Debug::LogWarning(what + (writing ? "replacing it"
                                    : "it reads as the default until " +
                                          std::string(KindName(wanted)) + " is written"));
}

template <typename T>
T Get(const std::string& key, T defaultValue) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const PrefsStore::Value* value = s.store->Find(key);
  if (!value) return defaultValue;
  if (const T* typed = std::get_if<T>(value)) return *typed;
  WarnMistyped(s, key, value->index(), PrefsStore::Value(T{}).index(), false);
  return defaultValue;
}

void Set(const std::string& key, PrefsStore::Value value) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (const PrefsStore::Value* held = s.store->Find(key))
    WarnMistyped(s, key, held->index(), value.index(), true);
  s.store->Set(key, std::move(value));
  s.settled.store(false, std::memory_order_release);
}

// The old store commits as it closes; the next opens only after, as it may be the same file.
template <typename Open>
void Replace(Open open) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.store.reset();
  s.store = open();
  s.mistyped.clear();
  s.settled.store(false, std::memory_order_release);
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) {
  Set(key, value);
}
std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
  return Get(key, defaultValue);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Set(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Get(key, defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Set(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.store->Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.store->Delete(key);
  s.settled.store(false, std::memory_order_release);
}

void PlayerPrefs::DeleteAll() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.store->DeleteAll();
  s.settled.store(false, std::memory_order_release);
}

bool PlayerPrefs::Save() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.store->Commit();
}

void PlayerPrefs::Flush() {
  State& s = state();
  if (s.settled.load(std::memory_order_acquire)) return;
  std::lock_guard lock(s.mutex);
  s.store->Commit();
  if (!s.store->HasUnsyncedCommits()) {
    // A failed commit keeps its changes pending, and so is tried again next frame.
    s.settled.store(!s.store->HasPendingChanges(), std::memory_order_release);
    return;
  }
  // The sync costs milliseconds on a busy phone, so the frame pays it only now and then.
  const double now = Time::realtimeSinceStartup();
  if (now >= s.lastSync && now - s.lastSync < kSyncSeconds) return;
  s.store->SyncSoon();
  s.lastSync = now;
}

bool PlayerPrefs::Sync() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const bool committed = s.store->Commit();
  s.lastSync = Time::realtimeSinceStartup();
  return s.store->Sync() && committed;
}

void PlayerPrefs::WaitForSync() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.store->WaitForSync();
}

bool PlayerPrefs::HasUnsavedChanges() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.store->HasPendingChanges();
}

void PlayerPrefs::UseFile(const std::filesystem::path& path) {
  Replace([&] { return PrefsStore::OpenFile(path); });
}

void PlayerPrefs::UseDataDir() {
  // DataFile finishes before Replace takes the lock, so the Paths work is done outside it.
  UseFile(Paths::DataFile(kFileName));
}

void PlayerPrefs::UseMemory() {
  Replace(PrefsStore::InMemory);
}

void PlayerPrefs::Close() {
  Replace(PrefsStore::InMemory);
}

bool PlayerPrefs::SavingFailed() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.store->SavingFailed();
}

std::filesystem::path PlayerPrefs::StorePath() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.store->path();
}

}  // namespace engine
