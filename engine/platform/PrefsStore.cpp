#include "engine/platform/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <type_traits>

#include "engine/platform/Debug.h"
#include "engine/platform/PrefsCheckpointer.h"

namespace engine {
namespace {

// The stored kind is the index of the value's alternative.
enum Kind : int { kInt = 0, kFloat = 1, kText = 2 };
// The variant's index is what goes on disk, so reordering its types would make old rows read as
// another type. These checks stop the build instead.
static_assert(std::is_same_v<std::variant_alternative_t<kInt, PrefsStore::Value>, std::int32_t>);
static_assert(std::is_same_v<std::variant_alternative_t<kFloat, PrefsStore::Value>, float>);
static_assert(std::is_same_v<std::variant_alternative_t<kText, PrefsStore::Value>, std::string>);
// Has to match the user_version written when the table is created; a file with any other number is
// refused by Prepared.
constexpr int kSchemaVersion = 1;

// Finalizes a statement when its owner leaves scope. sqlite3_close refuses a connection that still
// has statements, so they have to be gone before it runs.
struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Answers an empty Statement when the SQL does not compile, as SQLite sets the pointer to null;
// callers test for that and then ask sqlite3_errmsg.
Statement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  return Statement(statement);
}

bool Exec(sqlite3* db, const char* sql, std::string& fault) {
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return true;
  // SQLite may leave no message, for instance when memory runs out; the code's general text stands
  // in. Freeing a null message is harmless.
  fault = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  return false;
}

// First column of the first row of `sql`, as text.
bool QueryText(sqlite3* db, const char* sql, std::string& out, std::string& fault) {
  Statement statement = Prepare(db, sql);
  if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) {
    fault = sqlite3_errmsg(db);
    return false;
  }
  const unsigned char* text = sqlite3_column_text(statement.get(), 0);
  // Copied, because the text belongs to the statement and is gone once it is finalized.
  out = text ? reinterpret_cast<const char*>(text) : "";
  return true;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  // Asked after the text, so the size counts its UTF-8 bytes. Passing the size keeps any zero
  // bytes inside a value.
  int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

// One stored row, or nothing when the row does not hold what its kind says.
std::optional<PrefsStore::Value> ReadValue(sqlite3_stmt* row) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return std::nullopt;
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) return std::nullopt;
  int type = sqlite3_column_type(row, 2);
  // Read as 64 bits so that a huge kind cannot wrap into a known one: cut to 32 bits, 4294967296
  // would become 0 and pass as kInt.
  switch (sqlite3_column_int64(row, 1)) {
    case kInt: {
      // Checked before narrowing: 2147483648 is refused, where a plain cast would give
      // -2147483648.
      sqlite3_int64 value = sqlite3_column_int64(row, 2);
      if (type != SQLITE_INTEGER || value < std::numeric_limits<std::int32_t>::min() ||
          value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      return PrefsStore::Value(static_cast<std::int32_t>(value));
    }
    case kFloat: {
      // SQLite keeps a NaN as NULL.
      if (type == SQLITE_NULL) return PrefsStore::Value(std::numeric_limits<float>::quiet_NaN());
      // Infinity is not finite, so it skips the range test and loads as it is. 1e39 is finite but
      // past float's limit of about 3.4e38, so its row is refused.
      double value = sqlite3_column_double(row, 2);
      // A finite value past the float range was never written by us.
      if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) ||
          (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())) {
        return std::nullopt;
      }
      return PrefsStore::Value(static_cast<float>(value));
    }
    case kText:
      if (type != SQLITE_TEXT) return std::nullopt;
      return PrefsStore::Value(ColumnText(row, 2));
    default:
      return std::nullopt;
  }
}

struct Opened {
  sqlite3* db = nullptr;
  std::map<std::string, PrefsStore::Value> values;
  int badRows = 0;
  // The file fails its own checks: it is no store of ours, and only then is it moved aside.
  bool corrupt = false;
  // A new, empty store was set up in the file.
  bool created = false;
  std::string fault;
};

enum class Access { Write, ReadOnly, Immutable };

// A failed statement says whether the file itself is broken or only out of reach.
bool Failed(sqlite3* db, Opened& opened) {
  int code = sqlite3_errcode(db) & 0xff;
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) opened.corrupt = true;
  return false;
}

// WAL with NORMAL sync: a commit is in the log at once, so it survives a killed process, and
// Sync() (or the checkpoint as the store closes) puts the log on the disk for a power cut. A
// file system that cannot take WAL keeps the rollback journal with FULL sync at each commit.
void SetJournal(sqlite3* db) {
  std::string mode;
  std::string fault;
  QueryText(db, "PRAGMA journal_mode=WAL", mode, fault);
  Exec(db, mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", fault);
}

bool LoadRows(sqlite3* db, Opened& opened) {
  Statement rows = Prepare(db, "SELECT key, kind, value FROM prefs");
  if (!rows) {
    opened.fault = std::string("wrong schema: ") + sqlite3_errmsg(db);
    // A missing table or column; a file we cannot reach fails with another code.
    opened.corrupt = (sqlite3_errcode(db) & 0xff) == SQLITE_ERROR;
    return Failed(db, opened);
  }
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (auto value = ReadValue(rows.get())) {
      opened.values.insert_or_assign(ColumnText(rows.get(), 0), std::move(*value));
    } else {
      ++opened.badRows;
    }
  }
  if (rc == SQLITE_DONE) return true;
  opened.fault = sqlite3_errmsg(db);
  return Failed(db, opened);
}

bool CreateSchema(sqlite3* db, Opened& opened) {
  SetJournal(db);
  opened.created = Exec(db,
                        "BEGIN IMMEDIATE;"
                        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                        "value);"
                        "PRAGMA user_version = 1;"
                        "COMMIT;",
                        opened.fault);
  return opened.created || Failed(db, opened);
}

// Checks and loads the file before changing anything in it, so a file moved aside is as found.
bool Prepared(sqlite3* db, Opened& opened, bool writable) {
  std::string text;
  if (!QueryText(db, "PRAGMA quick_check", text, opened.fault)) return Failed(db, opened);
  if (text != "ok") {
    opened.fault = "integrity check failed: " + text;
    opened.corrupt = true;
    return false;
  }
  if (!QueryText(db, "PRAGMA user_version", text, opened.fault)) return Failed(db, opened);
  int version = std::atoi(text.c_str());
  std::string tables;
  if (!QueryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", tables,
                 opened.fault)) {
    return Failed(db, opened);
  }
  // An empty file read without writing holds no preferences.
  if (version == 0 && tables == "0") return !writable || CreateSchema(db, opened);
  if (version != kSchemaVersion) {
    opened.fault = version == 0 ? "it holds tables of another program"
                                : "unknown schema version " + std::to_string(version);
    opened.corrupt = true;
    return false;
  }
  if (!LoadRows(db, opened)) return false;
  if (writable) SetJournal(db);
  return true;
}

// A file: URI of `path`, every byte that could end the name or start a parameter escaped.
std::string FileUri(const std::filesystem::path& path, const char* parameter) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::string uri = "file:";
  for (unsigned char c : (error ? path : absolute).string()) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      uri += static_cast<char>(c);
      continue;
    }
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", c);
    uri += escaped;
  }
  return uri + "?" + parameter;
}

Opened OpenDatabase(const std::filesystem::path& path, Access access) {
  Opened opened;
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
  if (access == Access::Write) {
    rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else {
    // Immutable reads the main file alone and leaves no -shm behind in a dir we cannot clean.
    std::string uri = FileUri(path, access == Access::ReadOnly ? "mode=ro" : "immutable=1");
    rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  if (rc != SQLITE_OK) {
    opened.fault = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return opened;
  }
  // SQLite quietly opens a file it may not write for reading only; that store is not ours to use.
  if (access == Access::Write && sqlite3_db_readonly(db, "main") == 1) {
    opened.fault = "the file is read-only";
    sqlite3_close(db);
    return opened;
  }
  sqlite3_busy_timeout(db, 2000);
  if (Prepared(db, opened, access == Access::Write)) {
    opened.db = db;
    return opened;
  }
  sqlite3_close(db);
  opened.values.clear();
  return opened;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  return std::filesystem::path(path.string() + suffix);
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  // Looks at the link itself, so a dangling symlink still counts as a taken name.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool HoldsData(const std::filesystem::path& path) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  return !error && size > 0;
}

// Moves the file and its WAL companions to "<file>.corrupt", or ".corrupt.N" when taken.
bool MoveAside(const std::filesystem::path& path, std::filesystem::path& target,
               std::string& fault) {
  for (int n = 0;; ++n) {
    target = WithSuffix(path, n == 0 ? ".corrupt" : ".corrupt." + std::to_string(n));
    // All three names have to be free, since SQLite pairs a log with its database by name: an old
    // "-wal" at the target would attach itself to the moved file.
    if (!Exists(target) && !Exists(WithSuffix(target, "-wal")) &&
        !Exists(WithSuffix(target, "-shm"))) {
      break;
    }
  }
  std::error_code error;
  // The main file goes first: if this fails, nothing has moved yet and the caller can leave
  // everything in place.
  std::filesystem::rename(path, target, error);
  if (error) {
    fault = error.message();
    return false;
  }
  for (const char* companion : {"-wal", "-shm"}) {
    std::filesystem::path from = WithSuffix(path, companion);
    if (!Exists(from)) continue;
    std::filesystem::rename(from, WithSuffix(target, companion), error);
    // A stale log left beside the new file would be replayed into it.
    if (error) std::filesystem::remove(from, error);
  }
  return true;
}

// A file this open made and could not fill: leaving it would pass for an empty store next time.
void RemoveEmptyNewFile(const std::filesystem::path& path) {
  if (HoldsData(path)) return;
  std::error_code error;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"})
    std::filesystem::remove(WithSuffix(path, suffix), error);
}

// A store we may not write: its values, read without touching the file.
Opened ReadWithoutWriting(const std::filesystem::path& path) {
  // Committed changes still in the log are only seen through it, which needs the -shm index.
  if (HoldsData(WithSuffix(path, "-wal"))) {
    Opened opened = OpenDatabase(path, Access::ReadOnly);
    if (opened.db || opened.corrupt) return opened;
  }
  return OpenDatabase(path, Access::Immutable);
}

const char* const kNotSaved = "; progress is not being saved this run";

bool SameBits(const PrefsStore::Value& a, const PrefsStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::InMemory() {
  return std::unique_ptr<PrefsStore>(new PrefsStore());
}

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::filesystem::path& path) {
  std::unique_ptr<PrefsStore> store = InMemory();
  // Until the file takes writes, nothing of this run reaches the disk.
  store->unsaved_ = true;
  const std::string name = path.string();
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);

  const std::filesystem::file_status status = std::filesystem::status(path, error);
  const bool existed = std::filesystem::exists(status);
  // A directory, pipe or device is no store, and opening a pipe would hang: leave it be.
  if (existed && !std::filesystem::is_regular_file(status)) {
    Debug::LogWarning("PlayerPrefs: " + name + " is not a file; leaving it as it is" + kNotSaved);
    return store;
  }
  Opened opened = OpenDatabase(path, Access::Write);
  if (opened.db) {
    if (existed && opened.created) {
      Debug::LogWarning("PlayerPrefs: " + name + " held no preferences; started a new store");
    }
    store->Adopt(path, opened.db, std::move(opened.values), opened.badRows);
    return store;
  }
  if (!existed) {
    RemoveEmptyNewFile(path);
    Debug::LogWarning("PlayerPrefs: cannot create " + name + " (" + opened.fault + ")" + kNotSaved);
    return store;
  }
  if (!opened.corrupt) {
    Opened read = ReadWithoutWriting(path);
    if (read.db) {
      sqlite3_close(read.db);
      Debug::LogWarning("PlayerPrefs: cannot write " + name + " (" + opened.fault +
                        "); playing with the stored preferences" + kNotSaved);
      store->values_ = std::move(read.values);
      return store;
    }
    if (!read.corrupt) {
      Debug::LogWarning("PlayerPrefs: cannot open " + name + " (" + opened.fault +
                        "); leaving it as it is" + kNotSaved);
      return store;
    }
    opened.fault = read.fault;
  }
  return StartOver(std::move(store), path, opened.fault);
}

std::unique_ptr<PrefsStore> PrefsStore::StartOver(std::unique_ptr<PrefsStore> store,
                                                  const std::filesystem::path& path,
                                                  const std::string& fault) {
  const std::string name = path.string();
  std::filesystem::path target;
  std::string moveFault;
  if (!MoveAside(path, target, moveFault)) {
    Debug::LogWarning("PlayerPrefs: " + name + " is unreadable (" + fault +
                      ") and cannot be moved aside (" + moveFault + ")" + kNotSaved);
    return store;
  }
  Opened opened = OpenDatabase(path, Access::Write);
  std::string moved =
      "PlayerPrefs: " + name + " is unreadable (" + fault + "); moved it to " + target.string();
  if (!opened.db) {
    RemoveEmptyNewFile(path);
    Debug::LogWarning(moved + ", but cannot start a new store (" + opened.fault + ")" + kNotSaved);
    return store;
  }
  Debug::LogWarning(moved + " and started with empty preferences");
  store->Adopt(path, opened.db, {}, 0);
  return store;
}

void PrefsStore::Adopt(const std::filesystem::path& path, sqlite3* db,
                       std::map<std::string, Value> values, int badRows) {
  if (badRows > 0) {
    Debug::LogWarning("PlayerPrefs: " + path.string() + " has " + std::to_string(badRows) +
                      " unreadable entries; they read as absent");
  }
  path_ = path;
  db_ = db;
  values_ = std::move(values);
  unsaved_ = false;
  std::string mode;
  std::string fault;
  wal_ = db_ && QueryText(db_, "PRAGMA journal_mode", mode, fault) && mode == "wal";
  if (wal_) checkpointer_ = PrefsCheckpointer::Open(path);
}

PrefsStore::~PrefsStore() {
  Commit();
  Sync();
  checkpointer_.reset();
  for (sqlite3_stmt* statement : {begin_, commit_, upsert_, erase_}) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

bool PrefsStore::Sync() {
  if (!db_ || !wal_) return true;
  WaitForSync();
  if (!HasUnsyncedCommits()) return true;
  // Under NORMAL sync a checkpoint syncs the log before it copies it, and the file after.
  std::string fault;
  if (!Exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", fault)) return false;
  syncedThrough_ = commits_;
  return true;
}

void PrefsStore::WaitForSync() {
  if (checkpointer_) syncedThrough_ = std::max(syncedThrough_, checkpointer_->Wait());
}

void PrefsStore::SyncSoon() {
  if (!db_ || !wal_) return;
  if (!checkpointer_) {
    Sync();
    return;
  }
  syncedThrough_ = std::max(syncedThrough_, checkpointer_->SyncedThrough());
  if (HasUnsyncedCommits()) checkpointer_->Request(commits_);
}

// The pointer leads into the map: it stays valid until the key is deleted or the map is cleared,
// and a later Set changes the value behind it.
const PrefsStore::Value* PrefsStore::Find(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void PrefsStore::Set(const std::string& key, Value value) {
  // The value it already holds, bit for bit (a -0 after a 0 is still written): the disk would not
  // change, so no commit is owed for it.
  if (const auto held = values_.find(key); held != values_.end() && SameBits(held->second, value))
    return;
  values_.insert_or_assign(key, std::move(value));
  dirty_.insert(key);
}

void PrefsStore::Delete(const std::string& key) {
  // The noted key without a value in the map is what tells WriteTransaction to delete the row. An
  // absent key notes nothing, so it causes no disk write.
  if (values_.erase(key) > 0) dirty_.insert(key);
}

void PrefsStore::DeleteAll() {
  values_.clear();
  // The flag wipes the whole table, so earlier notes are not needed. Keys set after this are noted
  // again and written after the wipe.
  dirty_.clear();
  clearAll_ = true;
}

bool PrefsStore::Commit() {
  if (!HasPendingChanges()) return true;
  // The changes of a store that cannot save stay in memory; its open said so once.
  if (unsaved_) return false;
  std::string fault;
  std::unique_lock<std::mutex> hold;
  if (checkpointer_) hold = checkpointer_->HoldWrites();
  if (db_ && !WriteTransaction(fault)) {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!commitFailing_) {
      Debug::LogWarning("PlayerPrefs: cannot save to " + path_.string() + " (" + fault +
                        "); progress is not being saved, keeping it in memory and trying again");
    }
    commitFailing_ = true;
    return false;
  }
  commitFailing_ = false;
  dirty_.clear();
  clearAll_ = false;
  if (db_ && wal_) ++commits_;
  return true;
}

sqlite3_stmt* PrefsStore::Statement(sqlite3_stmt*& held, const char* sql, std::string& fault) {
  if (!held && sqlite3_prepare_v2(db_, sql, -1, &held, nullptr) != SQLITE_OK) {
    fault = sqlite3_errmsg(db_);
    sqlite3_finalize(held);
    held = nullptr;
  }
  if (held) sqlite3_reset(held);
  return held;
}

// One statement with no rows to read.
bool PrefsStore::Run(sqlite3_stmt*& held, const char* sql, std::string& fault) {
  sqlite3_stmt* statement = Statement(held, sql, fault);
  if (!statement) return false;
  if (sqlite3_step(statement) == SQLITE_DONE) return true;
  fault = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  return false;
}

bool PrefsStore::WriteTransaction(std::string& fault) {
  if (!Run(begin_, "BEGIN IMMEDIATE", fault)) return false;
  if (clearAll_ && !Exec(db_, "DELETE FROM prefs", fault)) return false;
  for (const std::string& key : dirty_) {
    auto it = values_.find(key);
    sqlite3_stmt* statement =
        it == values_.end()
            ? Statement(erase_, "DELETE FROM prefs WHERE key = ?1", fault)
            : Statement(upsert_,
                        "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", fault);
    if (!statement) return false;
    sqlite3_clear_bindings(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (it != values_.end()) {
      const Value& value = it->second;
      sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
      if (const auto* i = std::get_if<std::int32_t>(&value)) sqlite3_bind_int(statement, 3, *i);
      if (const auto* f = std::get_if<float>(&value)) sqlite3_bind_double(statement, 3, *f);
      if (const auto* s = std::get_if<std::string>(&value)) {
        sqlite3_bind_text(statement, 3, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      }
    }
    const bool stored = sqlite3_step(statement) == SQLITE_DONE;
    if (!stored) fault = sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    if (!stored) return false;
  }
  return Run(commit_, "COMMIT", fault);
}

}  // namespace engine
