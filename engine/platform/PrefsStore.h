#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsCheckpointer;

// Typed key-value preferences held in memory, optionally backed by an SQLite file.
// Writes land in memory at once; Commit() puts every pending change on disk in one transaction.
// Not thread-safe by itself: PlayerPrefs guards it.
class PrefsStore {
 public:
  using Value = std::variant<std::int32_t, float, std::string>;

  static std::unique_ptr<PrefsStore> InMemory();
  // Never fails. A file that fails its own checks is moved aside (one warning) and a new one
  // started. A good file that cannot be written (read-only, full disk, locked) is read and left
  // as it is; the store then keeps this run's changes in memory only (one warning), as it does
  // when even a new file cannot be made.
  static std::unique_ptr<PrefsStore> OpenFile(const std::filesystem::path& path);

  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  // Commits what is pending.
  ~PrefsStore();

  const Value* Find(const std::string& key) const;
  void Set(const std::string& key, Value value);
  void Delete(const std::string& key);
  void DeleteAll();

  // True when nothing is left pending (on disk, or there is no disk). Under WAL a commit is in
  // the log, safe from a killed process; Sync() makes it safe from a power cut too.
  bool Commit();
  // Puts every commit so far on the disk itself; the store does it as it closes.
  bool Sync();
  // The same, from a thread of the store's own where it has one: returns at once. A sync still
  // running is left to finish, and the commits after it wait for the next call.
  void SyncSoon();
  void WaitForSync();
  bool HasUnsyncedCommits() const { return syncedThrough_ < commits_; }
  bool HasPendingChanges() const { return clearAll_ || !dirty_.empty(); }
  // True while changes cannot reach the file this store was opened on: it could not be
  // written at open, or the last commit failed.
  bool SavingFailed() const { return unsaved_ || commitFailing_; }

  // The backing file; empty when the store lives in memory.
  const std::filesystem::path& path() const { return path_; }

 private:
  PrefsStore() = default;
  static std::unique_ptr<PrefsStore> StartOver(std::unique_ptr<PrefsStore> store,
                                               const std::filesystem::path& path,
                                               const std::string& fault);
  void Adopt(const std::filesystem::path& path, sqlite3* db, std::map<std::string, Value> values,
             int badRows);
  bool WriteTransaction(std::string& fault);
  // Prepared once per open file, so a commit parses no SQL.
  sqlite3_stmt* Statement(sqlite3_stmt*& held, const char* sql, std::string& fault);
  bool Run(sqlite3_stmt*& held, const char* sql, std::string& fault);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value> values_;
  std::set<std::string> dirty_;
  bool clearAll_ = false;
  bool commitFailing_ = false;
  bool unsaved_ = false;
  bool wal_ = false;
  // Commits to the log so far, and how many of them a sync has put on the disk.
  std::uint64_t commits_ = 0;
  std::uint64_t syncedThrough_ = 0;
  std::unique_ptr<PrefsCheckpointer> checkpointer_;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

}  // namespace engine
