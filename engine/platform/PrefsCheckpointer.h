#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace engine {

// Puts a preferences file's log on the disk from a thread of its own, through a connection of
// its own, so the frame that asks does not wait for the disk. A passive checkpoint never blocks
// the store's commits, and every commit it covers is already safe from a killed process.
class PrefsCheckpointer {
 public:
  // Empty when the file cannot be opened for it; the store then syncs on its own thread.
  static std::unique_ptr<PrefsCheckpointer> Open(const std::filesystem::path& path);
  ~PrefsCheckpointer();

  PrefsCheckpointer(const PrefsCheckpointer&) = delete;
  PrefsCheckpointer& operator=(const PrefsCheckpointer&) = delete;

  // Asks for a checkpoint covering commits up to `through`; false while the last one is running.
  bool Request(std::uint64_t through);
  // Waits for a running checkpoint. Returns the commit count every finished checkpoint so far has
  // put on the disk (0 before the first).
  std::uint64_t Wait();
  // The same without waiting.
  std::uint64_t SyncedThrough();
  // Held by the store around each of its write transactions: the checkpointer writes too, and
  // the frame should wait for that short write rather than sleep in SQLite's busy handler.
  std::unique_lock<std::mutex> HoldWrites() { return std::unique_lock(writes_); }

 private:
  explicit PrefsCheckpointer(sqlite3* db);
  void Work();
  void RestartLog();

  sqlite3* db_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t wanted_ = 0;  // 0: nothing asked for
  std::uint64_t synced_ = 0;
  bool stop_ = false;
  std::mutex writes_;
  std::thread thread_;
};

}  // namespace engine
