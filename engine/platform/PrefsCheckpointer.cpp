#include "engine/platform/PrefsCheckpointer.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

#include "engine/platform/Debug.h"

namespace engine {

std::unique_ptr<PrefsCheckpointer> PrefsCheckpointer::Open(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<PrefsCheckpointer> checkpointer(new PrefsCheckpointer(db));
  try {
    checkpointer->thread_ = std::thread([c = checkpointer.get()] { c->Work(); });
  } catch (const std::system_error& e) {
    Debug::LogWarning(std::string("PlayerPrefs: no thread for syncing, syncing in the frame: ") +
                      e.what());
    return nullptr;
  }
  return checkpointer;
}

PrefsCheckpointer::PrefsCheckpointer(sqlite3* db) : db_(db) {}

PrefsCheckpointer::~PrefsCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  sqlite3_close(db_);
}

bool PrefsCheckpointer::Request(std::uint64_t through) {
  {
    std::lock_guard lock(mutex_);
    if (wanted_ != 0) return false;
    wanted_ = through;
  }
  changed_.notify_all();
  return true;
}

std::uint64_t PrefsCheckpointer::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return wanted_ == 0; });
  return synced_;
}

std::uint64_t PrefsCheckpointer::SyncedThrough() {
  std::lock_guard lock(mutex_);
  return synced_;
}

void PrefsCheckpointer::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || wanted_ != 0; });
    if (wanted_ == 0) return;
    const std::uint64_t through = wanted_;
    lock.unlock();
    // Under NORMAL sync a checkpoint syncs the log before it copies it, and the file after.
    const bool synced =
        sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (synced) RestartLog();
    lock.lock();
    if (synced && through > synced_) synced_ = through;
    wanted_ = 0;
    changed_.notify_all();
  }
}

// The first write after a whole checkpoint starts the log again, and syncs its new header
// before anything follows it. Done here, that sync no longer falls to the frame's next commit,
// which then only appends. The write puts back the version the file holds, changing nothing.
// Skipped while the store is committing, and harmless when it fails: the store's next commit
// then starts the log itself, as it would without this.
void PrefsCheckpointer::RestartLog() {
  std::unique_lock hold(writes_, std::try_to_lock);
  if (!hold || sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  sqlite3_stmt* read = nullptr;
  bool done = false;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read, nullptr) == SQLITE_OK &&
      sqlite3_step(read) == SQLITE_ROW) {
    const std::string rewrite =
        "PRAGMA user_version = " + std::to_string(sqlite3_column_int(read, 0));
    done = sqlite3_exec(db_, rewrite.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_finalize(read);
  sqlite3_exec(db_, done ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace engine
