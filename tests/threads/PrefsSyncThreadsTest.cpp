#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/platform/PrefsStore.h"
#include "tests/engine/platform/FaultyVfs.h"
#include "tests/engine/platform/FileTest.h"

namespace {

namespace fs = std::filesystem;

// The integer of `key` in the main file alone (no log beside it), or -1: what a sync has put there.
long long InMainFile(const fs::path& file, const std::string& key) {
  const fs::path copy = file.parent_path() / "main-only.sqlite3";
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  sqlite3* db = nullptr;
  sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  const long long value =
      sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  fs::remove(copy);
  return value;
}

class PrefsSyncThreads : public engine::testing::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    file = dir / "prefs.sqlite3";
  }

  fs::path file;
};

// Commits go on while syncs run beside them: none is lost, none waits for a sync, and what
// the last finished sync covered is in the file itself.
TEST_F(PrefsSyncThreads, CommitsDuringBackgroundSyncsAreAllKept) {
  constexpr int kCommits = 300;
  {
    auto store = engine::PrefsStore::OpenFile(file);
    for (int i = 0; i < kCommits; ++i) {
      store->Set("Key" + std::to_string(i), i);
      store->Set("Last", i);
      ASSERT_TRUE(store->Commit());
      store->SyncSoon();
    }
    store->WaitForSync();
    store->SyncSoon();
    store->WaitForSync();
    EXPECT_FALSE(store->HasUnsyncedCommits());
    EXPECT_EQ(InMainFile(file, "Last"), kCommits - 1);

    store->Set("Last", kCommits);
    ASSERT_TRUE(store->Commit());
    EXPECT_TRUE(store->HasUnsyncedCommits());
    EXPECT_EQ(InMainFile(file, "Last"), kCommits - 1);
    EXPECT_TRUE(store->Sync());
    EXPECT_EQ(InMainFile(file, "Last"), kCommits);
  }
  auto reopened = engine::PrefsStore::OpenFile(file);
  for (int i = 0; i < kCommits; ++i) {
    const auto* value = reopened->Find("Key" + std::to_string(i));
    ASSERT_NE(value, nullptr) << i;
    EXPECT_EQ(std::get<std::int32_t>(*value), i);
  }
}

// The log is started again where the sync ran, off the frame: the next commit only appends,
// with no sync of its own, and the file's version is what it was.
TEST_F(PrefsSyncThreads, ACommitAfterABackgroundSyncMakesNoSyncOfItsOwn) {
  engine::testing::FaultyVfs vfs;
  {
    auto store = engine::PrefsStore::OpenFile(file);
    store->Set("Coins", 1);
    ASSERT_TRUE(store->Commit());
    store->SyncSoon();
    store->WaitForSync();
    const int before = engine::testing::FaultyVfs::SyncsOnThisThread();
    store->Set("Coins", 2);
    ASSERT_TRUE(store->Commit());
    EXPECT_EQ(engine::testing::FaultyVfs::SyncsOnThisThread(), before);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* version = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
  ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(version, 0), 1);
  sqlite3_finalize(version);
  sqlite3_close(db);
  auto reopened = engine::PrefsStore::OpenFile(file);
  const auto* coins = reopened->Find("Coins");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(std::get<std::int32_t>(*coins), 2);
}

// A store closed while its sync runs waits for it and still puts the last commits on the disk.
TEST_F(PrefsSyncThreads, ClosingDuringABackgroundSyncKeepsEverything) {
  {
    auto store = engine::PrefsStore::OpenFile(file);
    store->Set("Coins", 5);
    ASSERT_TRUE(store->Commit());
    store->SyncSoon();
    store->Set("Coins", 6);
    ASSERT_TRUE(store->Commit());
  }
  EXPECT_EQ(InMainFile(file, "Coins"), 6);
}

}  // namespace
