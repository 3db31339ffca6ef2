/*
 * Checks the key-value store that keeps preferences in an SQLite file: what is held in memory,
 * what has reached the disk, and what happens to damaged files. Reads see a write at once, but the
 * file changes when the store is flushed, saved or closed, or when a frame ends. Tests look at the
 * file through a second connection or reopen the store, so that a value found there cannot come
 * from memory. Each test works in a temporary directory of its own.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/testing/LogLines.h"
#include "engine/testing/Stepper.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing::Warnings;

// Runs SQL on the file through a connection of its own, as another reader would.
void Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // Opening creates the file if it is missing, which lets the tests build foreign databases from
  // nothing.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// The stored integer of `key` as another connection sees it, or -1 when absent.
long long OnDisk(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  // Opened without the create flag, so looking for a key never brings a file into being.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  // Anything but a row gives -1, so the tests that use this store non-negative numbers.
  long long value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

// Read in binary mode so that two results can be compared byte for byte.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "cockpit-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // This is just the path; nothing exists there until a test opens the store or writes the file.
    file = dir / PlayerPrefs::kFileName;
    Debug::SetLogEnabled(true);
    Debug::ClearLines();
  }
  void TearDown() override {
    // The store lets go of the file before its directory is removed.
    PlayerPrefs::UseMemory();
    fs::remove_all(dir);
  }

  fs::path dir;
  fs::path file;
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestartOfTheStore) {
  // The length is passed because the text holds a zero byte near its end, where a plain C string
  // would stop. Used as both key and value, it shows that quotes, SQL words and zero bytes are
  // stored as data.
  const std::string awkward("it's a \"key\"; DROP TABLE prefs;\0x", 33);
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("TotalCash", 1250);
  PlayerPrefs::SetInt("ClassicLevel", -3);
  PlayerPrefs::SetFloat("volume", 0.25f);
  PlayerPrefs::SetString(awkward, awkward);
  PlayerPrefs::Flush();
  PlayerPrefs::Close();
  // With the store closed the key is gone from memory, so the values read after reopening come
  // from the file.
  EXPECT_FALSE(PlayerPrefs::HasKey("TotalCash"));

  PlayerPrefs::UseFile(file);
  EXPECT_EQ(PlayerPrefs::StorePath(), file);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 1250);
  EXPECT_EQ(PlayerPrefs::GetInt("ClassicLevel", 1), -3);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString(awkward), awkward);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(PlayerPrefsTest, AWriteIsOnDiskOnceTheFrameFlushes) {
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("TotalLevelWins", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalLevelWins"), 2);
  EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
  // The write is visible through the store but still pending, so another connection does not find
  // it.
  EXPECT_EQ(OnDisk(file, "TotalLevelWins"), -1);

  PlayerPrefs::Flush();
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
  EXPECT_EQ(OnDisk(file, "TotalLevelWins"), 2);

  // A deletion waits in the same way: the old value stays on disk until Save.
  PlayerPrefs::DeleteKey("TotalLevelWins");
  EXPECT_EQ(OnDisk(file, "TotalLevelWins"), 2);
  PlayerPrefs::Save();
  EXPECT_EQ(OnDisk(file, "TotalLevelWins"), -1);
}

// The frame loop is what makes a write durable: no Save() needed by the end of its frame.
TEST_F(PlayerPrefsTest, AWriteMadeInAFrameIsOnDiskWhenThatFrameEnds) {
  // Writes a new number in each update, so the value on disk tells which frame was last stored.
  struct Writer : Behaviour {
    int frames = 0;
    void Update() override { PlayerPrefs::SetInt("Frames", ++frames); }
    void OnDestroy() override { PlayerPrefs::SetInt("Gone", 1); }
  };
  testing::Stepper stepper{0.02};
  PlayerPrefs::UseFile(file);
  GameObject& holder = GameObject::Create("Writer");
  holder.AddComponent<Writer>();
  stepper.Step();
  EXPECT_EQ(OnDisk(file, "Frames"), 1);
  stepper.Step();
  EXPECT_EQ(OnDisk(file, "Frames"), 2);
  // The object writes once more while it is destroyed, and that write must be on disk after the
  // step that follows.
  Destroy(&holder);
  stepper.Step();
  EXPECT_EQ(OnDisk(file, "Gone"), 1);
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
}

TEST_F(PlayerPrefsTest, AFlushedWriteSurvivesAKilledProcess) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child opens the store itself after the fork, so no SQLite connection is shared between
    // the two processes.
    PlayerPrefs::UseFile(file);
    PlayerPrefs::SetInt("Session", 7);
    PlayerPrefs::Flush();
    PlayerPrefs::SetInt("Music", 0);
    // SIGKILL cannot be caught, so no destructor or exit handler can save the pending write.
    // Session was flushed and survives; Music was not and is lost.
    std::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms that the child was ended by a signal and did not get past that line.
  ASSERT_TRUE(WIFSIGNALED(status));

  PlayerPrefs::UseFile(file);
  EXPECT_EQ(PlayerPrefs::GetInt("Session"), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(PlayerPrefsTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
  };
  // Three kinds of unusable file: not a database at all, a database without the expected table,
  // and a table of the right name and version that lacks columns.
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& f) {
         std::ofstream out(f, std::ios::binary);
         for (int i = 0; i < 3000; ++i) out.put(static_cast<char>((i * 37 + 11) & 0xff));
       }},
      {"another program's database",
       [](const fs::path& f) { Exec(f, "CREATE TABLE scores(id INTEGER, points INTEGER)"); }},
      {"a store of the wrong shape",
       [](const fs::path& f) { Exec(f, "CREATE TABLE prefs(key TEXT); PRAGMA user_version = 1"); }},
  };
  // Files moved aside stay in the directory for the whole loop, so a later case finds the earlier
  // names taken and gets the next number.
  const char* movedTo[] = {".corrupt", ".corrupt.1", ".corrupt.2"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    cases[i].make(file);
    // Taken before the store touches the file, to prove that moving it aside alters nothing.
    std::string before = ReadFile(file);
    Debug::ClearLines();

    PlayerPrefs::UseFile(file);
    auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(movedTo[i]), std::string::npos) << warnings[0];
    fs::path aside = file.string() + movedTo[i];
    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents.
    EXPECT_TRUE(ReadFile(aside) == before) << "the file moved aside changed";

    EXPECT_FALSE(PlayerPrefs::HasKey("TotalCash"));
    PlayerPrefs::SetInt("TotalCash", 40);
    // Closing writes the pending value, as no flush comes before it.
    PlayerPrefs::Close();
    PlayerPrefs::UseFile(file);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 40);
    // Still the one warning from the first opening: the replacement file opens without complaint.
    EXPECT_EQ(Warnings().size(), 1u);
    PlayerPrefs::Close();
    fs::remove(file);
  }
}

TEST_F(PlayerPrefsTest, ABadRowReadsAsAbsentAndTheRestLoads) {
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("ClassicLevel", 4);
  PlayerPrefs::SetFloat("widest", std::numeric_limits<float>::max());
  PlayerPrefs::SetFloat("endless", std::numeric_limits<float>::infinity());
  PlayerPrefs::Close();
  // Five rows that cannot be read: an unknown kind 9, an integer beyond 32 bits, a number where
  // text belongs, a value too large for a float, and a kind of 2 to the 32nd, which would pass for
  // kind 0 if cut to 32 bits.
  Exec(file,
       "INSERT INTO prefs VALUES('odd', 9, 'x'), ('big', 0, 99999999999), ('txt', 2, 5),"
       "('huge', 1, 1e300), ('wide kind', 4294967296, 5)");

  PlayerPrefs::UseFile(file);
  auto warnings = Warnings();
  // The bad rows share one warning that gives their number. The infinity stored above is a valid
  // value and is not among them, unlike the finite 1e300.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("5 unreadable"), std::string::npos) << warnings[0];
  EXPECT_EQ(PlayerPrefs::GetInt("ClassicLevel"), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("widest"), std::numeric_limits<float>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("endless"), std::numeric_limits<float>::infinity());
  for (const char* key : {"big", "huge", "wide kind"})
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

// A key has one type at a time, and a getter of another type returns its default instead of
// converting. Setting it with a new type replaces both value and type.
TEST_F(PlayerPrefsTest, AKeyOfAnotherTypeReadsAsTheDefault) {
  PlayerPrefs::UseMemory();
  PlayerPrefs::SetInt("Haptic", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Haptic"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("Haptic", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Haptic", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("Missing", 1), 1);

  PlayerPrefs::SetFloat("Haptic", 2.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("Haptic", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("Haptic"), 2.0f);
  PlayerPrefs::SetString("Haptic", "on");
  EXPECT_EQ(PlayerPrefs::GetFloat("Haptic", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("Haptic"), "on");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheDisk) {
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("steering7", 1);
  PlayerPrefs::SetInt("Selected_steering", 7);
  PlayerPrefs::SetInt("OfferPanel", 1);
  PlayerPrefs::Flush();

  PlayerPrefs::DeleteKey("steering7");
  // Deleting a key that was never set has no effect on the others.
  PlayerPrefs::DeleteKey("never-set");
  EXPECT_FALSE(PlayerPrefs::HasKey("steering7"));
  EXPECT_TRUE(PlayerPrefs::HasKey("Selected_steering"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("Selected_steering"));
  // Set after DeleteAll and before the flush, so the pending changes must reach the disk in the
  // order they were made, or this value would be wiped as well.
  PlayerPrefs::SetInt("Session", 1);
  PlayerPrefs::Flush();
  PlayerPrefs::Close();

  PlayerPrefs::UseFile(file);
  EXPECT_FALSE(PlayerPrefs::HasKey("steering7"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Selected_steering"));
  EXPECT_FALSE(PlayerPrefs::HasKey("OfferPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("Session"), 1);
}

}  // namespace
}  // namespace engine
