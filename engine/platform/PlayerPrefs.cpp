/*
 * Guards one process-wide PrefsStore with a mutex and turns the typed calls into lookups and
 * writes of its variant values. The store starts in memory, and UseFile, UseMemory and Close swap
 * it through Replace. The lock is held for the whole of each store call, so a commit to disk makes
 * the other threads' reads and writes wait.
 */
#include "engine/platform/PlayerPrefs.h"

#include <memory>
#include <mutex>

#include "engine/platform/Paths.h"
#include "engine/platform/PrefsStore.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
};

State& state() {
  static State s;
  return s;
}

template <typename T>
T Get(const std::string& key, T defaultValue) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const PrefsStore::Value* value = s.store->Find(key);
  // The type must match exactly: after SetInt("a", 3), GetFloat("a") finds an int, gets null here
  // and answers its default.
  const T* typed = value ? std::get_if<T>(value) : nullptr;
  // The pointer leads into the store's map, so the value is copied out while the lock is still
  // held.
  return typed ? *typed : defaultValue;
}

void Set(const std::string& key, PrefsStore::Value value) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.store->Set(key, std::move(value));
}

// The old store commits as it closes; the next opens only after, as it may be the same file.
template <typename Open>
void Replace(Open open) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // The store is null from here until the next line ends; the lock keeps other threads from seeing
  // that.
  s.store.reset();
  s.store = open();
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
}

void PlayerPrefs::DeleteAll() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.store->DeleteAll();
}

void PlayerPrefs::Save() {
  Flush();
}

void PlayerPrefs::Flush() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // A failed commit keeps its changes pending, so the next Flush tries them again.
  s.store->Commit();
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

std::filesystem::path PlayerPrefs::StorePath() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.store->path();
}

}  // namespace engine
