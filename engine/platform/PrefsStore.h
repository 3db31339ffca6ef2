#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

// Typed key-value preferences held in memory, optionally backed by an SQLite file.
// Writes land in memory at once; Commit() puts every pending change on disk in one transaction.
// Not thread-safe by itself: PlayerPrefs guards it.
class PrefsStore {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;

  static std::unique_ptr<PrefsStore> InMemory();
  // Never fails: a file that cannot be read is moved aside (one warning) and a new one started;
  // when even that fails, the store keeps its values in memory only.
  static std::unique_ptr<PrefsStore> OpenFile(const std::filesystem::path& path);

  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  // Commits what is pending.
  ~PrefsStore();

  const Value* Find(const std::string& key) const;
  void Set(const std::string& key, Value value);
  void Delete(const std::string& key);
  void DeleteAll();

  // True when nothing is left pending (on disk, or there is no disk).
  bool Commit();
  bool HasPendingChanges() const { return clearAll_ || !dirty_.empty(); }

  // The backing file; empty when the store lives in memory.
  const std::filesystem::path& path() const { return path_; }

 private:
  PrefsStore() = default;
  bool WriteTransaction(std::string& fault);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;
  bool clearAll_ = false;
  bool commitFailing_ = false;
};

}  // namespace engine
