/*
 * Tests the PlayerPrefs store from the outside: values go in through its static calls, and
 * separate SQLite connections, copies of the file or a reopened store show what reached the disk.
 * The store is shared by the whole process, so the fixture points it at a file in a new directory
 * for each test and puts it back on memory before deleting that directory. Crash tests fork a
 * child and kill it, then open what it left behind. Disk faults come from a FaultyVfs, inside
 * whose lifetime the store is opened and closed. Most tests also count warnings, since a problem
 * should be logged once and a good run not at all.
 */
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/testing/LogLines.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/platform/FaultyVfs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing::Warnings;

// Runs SQL on the file through a connection of its own, as another reader would.
void Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a file that does not exist yet, which the tests use to build foreign
  // databases from nothing.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

// The stored integer of `key` as another connection sees it, or -1 when absent.
long long OnDisk(const fs::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  // Without the CREATE flag a missing file fails to open instead of being made by the check
  // itself. The later calls then have no statement to run, the step does not return a row, and the
  // answer is -1, the same as for a missing table or key. A stored -1 could not be told from
  // these, so tests store other values.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr);
  // The length of -1 makes SQLite stop at the first NUL, so a key with a NUL inside cannot be
  // looked up here.
  sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  long long value = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

// The first column of the first row of `sql` on the file, as text.
std::string Query(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  std::string text;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* column = sqlite3_column_text(statement, 0);
    // An SQL NULL comes back as a null pointer and leaves the text empty, just as a query without
    // rows does.
    if (column) text = reinterpret_cast<const char*>(column);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return text;
}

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
    file = dir / PlayerPrefs::kFileName;
    Debug::SetLogEnabled(true);
    Debug::ClearLines();
  }
  void TearDown() override {
    // The static store outlives the test, so it lets go of the file before the directory is
    // removed.
    PlayerPrefs::UseMemory();
    fs::remove_all(dir);
  }

  fs::path dir;
  fs::path file;
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestartOfTheStore) {
  // The explicit length of 33 keeps the NUL and the x after it, which a plain C string would lose.
  // As both key and value it shows that quotes, SQL text and embedded NULs are stored as data.
  const std::string awkward("it's a \"key\"; DROP TABLE prefs;\0x", 33);
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("TotalCash", 1250);
  PlayerPrefs::SetInt("ClassicLevel", -3);
  PlayerPrefs::SetFloat("volume", 0.25f);
  PlayerPrefs::SetString(awkward, awkward);
  PlayerPrefs::Flush();
  PlayerPrefs::Close();
  // A closed store answers as if it were empty, so the values read further down must come from the
  // file and not from memory.
  EXPECT_FALSE(PlayerPrefs::HasKey("TotalCash"));

  PlayerPrefs::UseFile(file);
  EXPECT_EQ(PlayerPrefs::StorePath(), file);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 1250);
  EXPECT_EQ(PlayerPrefs::GetInt("ClassicLevel", 1), -3);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString(awkward), awkward);
  EXPECT_TRUE(Warnings().empty());
}

// A write is seen at once by the getters but by another connection only after a flush. The same
// holds for a delete: the old 2 stays on disk until Save, after which the key is gone and OnDisk
// gives -1.
TEST_F(PlayerPrefsTest, AWriteIsOnDiskOnceTheFrameFlushes) {
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("TotalLevelWins", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalLevelWins"), 2);
  EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
  EXPECT_EQ(OnDisk(file, "TotalLevelWins"), -1);

  PlayerPrefs::Flush();
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
  EXPECT_EQ(OnDisk(file, "TotalLevelWins"), 2);

  PlayerPrefs::DeleteKey("TotalLevelWins");
  EXPECT_EQ(OnDisk(file, "TotalLevelWins"), 2);
  PlayerPrefs::Save();
  EXPECT_EQ(OnDisk(file, "TotalLevelWins"), -1);
}

// Writing what a key already holds changes nothing on disk, so it owes no commit; any other
// bits do, a -0 after a 0 and a value of another type included.
TEST_F(PlayerPrefsTest, RewritingAHeldValueOwesNoCommit) {
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("TotalCash", 40);
  PlayerPrefs::SetFloat("volume", 0.0f);
  PlayerPrefs::SetString("name", "Jeep");
  PlayerPrefs::Flush();
  PlayerPrefs::SetInt("TotalCash", 40);
  PlayerPrefs::SetFloat("volume", 0.0f);
  PlayerPrefs::SetString("name", "Jeep");
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());

  struct Case {
    const char* what;
    std::function<void()> write;
  };
  // The cases run in order on one store, and each needs the state left before it: TotalCash goes
  // from the integer 40 to 41 and then to the float 41, so the third case differs from what is
  // held in its type alone.
  const Case cases[] = {
      {"a new int", [] { PlayerPrefs::SetInt("TotalCash", 41); }},
      {"-0 after 0", [] { PlayerPrefs::SetFloat("volume", -0.0f); }},
      {"another type", [] { PlayerPrefs::SetFloat("TotalCash", 41.0f); }},
      {"another text", [] { PlayerPrefs::SetString("name", "Jeep "); }},
  };
  for (const Case& c : cases) {
    c.write();
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges()) << c.what;
    // Flushing here clears the unsaved mark, so the next case cannot pass on the write of this
    // one.
    PlayerPrefs::Flush();
  }
  PlayerPrefs::Close();
  PlayerPrefs::UseFile(file);
  // -0 and 0 compare equal, so only the sign bit shows that the second write was kept.
  EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("volume")));
  EXPECT_EQ(PlayerPrefs::GetFloat("TotalCash"), 41.0f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Jeep ");
}

// The frame loop is what makes a write durable: no Save() needed by the end of its frame.
TEST_F(PlayerPrefsTest, AWriteMadeInAFrameIsOnDiskWhenThatFrameEnds) {
  // Writes from two places in a frame: Update, with a number that grows each time, and OnDestroy.
  // The second checks that the flush at the end of the frame comes after destroyed objects have
  // had their last call.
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
  Destroy(&holder);
  // Destroy alone does not prove anything on disk; the step after it must finish the object and
  // commit what its OnDestroy wrote.
  stepper.Step();
  EXPECT_EQ(OnDisk(file, "Gone"), 1);
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
}

// The child flushes one value, leaves another unflushed and kills itself. SIGKILL runs no
// destructors or exit handlers, so nothing can save the second value on the way out: Session must
// be 7 and Music absent. The store is opened on each side only after the fork, because an SQLite
// connection must not be carried across one.
TEST_F(PlayerPrefsTest, AFlushedWriteSurvivesAKilledProcess) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PlayerPrefs::UseFile(file);
    PlayerPrefs::SetInt("Session", 7);
    PlayerPrefs::Flush();
    PlayerPrefs::SetInt("Music", 0);
    std::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  PlayerPrefs::UseFile(file);
  EXPECT_EQ(PlayerPrefs::GetInt("Session"), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
  EXPECT_TRUE(Warnings().empty());
}

// The main file alone, without its log, as a disk that lost the unsynced log would hold it.
long long InMainFileOnly(const fs::path& file, const fs::path& copy, const std::string& key) {
  // The copy has a name of its own, so SQLite looks for a log beside that name and does not find
  // the original's. What OnDisk then returns was in the main file already, and -1 means the value
  // was still only in the log. Overwriting lets one test take the copy again and again.
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
  return OnDisk(copy, key);
}

// Commits that the frame does not sync are in the log, which a killed process cannot lose.
TEST_F(PlayerPrefsTest, EveryCommittedValueSurvivesAKillNineBetweenSyncs) {
  // 40 steps of 0.02 come to 0.8 seconds of frame time. The count must stay under the sync time
  // limit, or the check that the main file lacks the values would fail.
  constexpr int kFrames = 40;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    testing::Stepper stepper{0.02};
    PlayerPrefs::UseFile(file);
    for (int frame = 1; frame <= kFrames; ++frame) {
      PlayerPrefs::SetInt("Frame", frame);
      PlayerPrefs::SetInt("Key" + std::to_string(frame), frame * 10);
      stepper.Step();
    }
    // Written after the last step, so no frame ends to commit it.
    PlayerPrefs::SetInt("Uncommitted", 1);
    kill(getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  // Any other signal would mean the child crashed before it got through its frames.
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // 40 frames are well inside the sync interval: the values are only in the log.
  EXPECT_EQ(InMainFileOnly(file, dir / "main-only.sqlite3", "Frame"), -1);

  PlayerPrefs::UseFile(file);
  EXPECT_EQ(PlayerPrefs::GetInt("Frame"), kFrames);
  // Each frame wrote a key of its own, such as Key7 with 70, so a lost commit in the middle shows
  // up even though Frame holds the last number.
  for (int frame = 1; frame <= kFrames; ++frame)
    EXPECT_EQ(PlayerPrefs::GetInt("Key" + std::to_string(frame)), frame * 10) << frame;
  EXPECT_FALSE(PlayerPrefs::HasKey("Uncommitted"));
  EXPECT_TRUE(Warnings().empty());
}

// The sync puts the log into the file itself: as the app goes away, after the time limit, at
// the close.
TEST_F(PlayerPrefsTest, CommitsAreSyncedAtPauseAfterTheTimeLimitAndAtClose) {
  // Each round writes a new number, checks that the copy still has the old one, triggers one kind
  // of sync and checks again. The main file goes from nothing to 5 at the pause, to 6 after the
  // time limit and to 8 at the close.
  const fs::path copy = dir / "main-only.sqlite3";
  testing::Stepper stepper{0.02};
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("Coins", 5);
  stepper.Step();
  EXPECT_EQ(OnDisk(file, "Coins"), 5);
  EXPECT_EQ(InMainFileOnly(file, copy, "Coins"), -1);
  stepper.Pause();
  // The check comes after a step taken while paused, so the pause and that step together have to
  // bring the 5 into the main file.
  stepper.Step();
  EXPECT_EQ(InMainFileOnly(file, copy, "Coins"), 5);
  stepper.Resume();

  PlayerPrefs::SetInt("Coins", 6);
  stepper.Step();
  EXPECT_EQ(InMainFileOnly(file, copy, "Coins"), 5);
  // The time limit syncs what is still unsynced, with or without a new write, off the frame.
  stepper.StepFor(PlayerPrefs::kSyncSeconds);
  // The timed sync does not run on the frame, so the test has to wait for it; a copy taken earlier
  // could still hold 5.
  PlayerPrefs::WaitForSync();
  EXPECT_EQ(InMainFileOnly(file, copy, "Coins"), 6);

  PlayerPrefs::SetInt("Coins", 8);
  stepper.Step();
  EXPECT_EQ(InMainFileOnly(file, copy, "Coins"), 6);
  PlayerPrefs::Close();
  EXPECT_EQ(InMainFileOnly(file, copy, "Coins"), 8);
}

// Each case puts a different unusable file in place. Opening it must rename it with its bytes
// unchanged, warn once with both names, and give an empty store that saves and reopens as usual.
TEST_F(PlayerPrefsTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& f) {
         std::ofstream out(f, std::ios::binary);
         // The bytes are computed from i, starting 11, 48, 85, so each run gets the same garbage,
         // and it does not begin with the header of an SQLite file.
         for (int i = 0; i < 3000; ++i) out.put(static_cast<char>((i * 37 + 11) & 0xff));
       }},
      {"another program's database",
       [](const fs::path& f) { Exec(f, "CREATE TABLE scores(id INTEGER, points INTEGER)"); }},
      {"a store of the wrong shape",
       [](const fs::path& f) { Exec(f, "CREATE TABLE prefs(key TEXT); PRAGMA user_version = 1"); }},
  };
  // The moved files stay in the directory from case to case, so each new one has to take the next
  // free name. The entries therefore depend on the order of the cases.
  const char* movedTo[] = {".corrupt", ".corrupt.1", ".corrupt.2"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    cases[i].make(file);
    // Taken before the store opens the path, since afterwards a new file stands there.
    std::string before = ReadFile(file);
    Debug::ClearLines();

    PlayerPrefs::UseFile(file);
    auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(movedTo[i]), std::string::npos) << warnings[0];
    fs::path aside = file.string() + movedTo[i];
    // This also settles the exact name, because a search of the warning for \".corrupt\" would
    // match \".corrupt.1\" as well. Comparing inside EXPECT_TRUE keeps a failure from printing
    // thousands of raw bytes.
    EXPECT_TRUE(ReadFile(aside) == before) << "the file moved aside changed";

    EXPECT_FALSE(PlayerPrefs::HasKey("TotalCash"));
    PlayerPrefs::SetInt("TotalCash", 40);
    PlayerPrefs::Close();
    PlayerPrefs::UseFile(file);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 40);
    // Still the one warning from the first opening: the replacement store reopens without a new
    // one.
    EXPECT_EQ(Warnings().size(), 1u);
    PlayerPrefs::Close();
    fs::remove(file);
  }
}

// Rows are judged one by one, so five bad ones cost neither the good rows nor the file. The
// largest float and infinity are written by the store itself and must load, so a range check on
// floats has to let infinity through while it refuses 1e300.
TEST_F(PlayerPrefsTest, ABadRowReadsAsAbsentAndTheRestLoads) {
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("ClassicLevel", 4);
  PlayerPrefs::SetFloat("widest", std::numeric_limits<float>::max());
  PlayerPrefs::SetFloat("endless", std::numeric_limits<float>::infinity());
  PlayerPrefs::Close();
  // The rows go in behind the closed store's back. 99999999999 does not fit a 32-bit integer and
  // 1e300 does not fit a float. 4294967296 is 2 to the 32nd, which would turn into 0 if it were
  // cut to 32 bits before being checked, and the row would then pass for a good one.
  Exec(file,
       "INSERT INTO prefs VALUES('odd', 9, 'x'), ('big', 0, 99999999999), ('txt', 2, 5),"
       "('huge', 1, 1e300), ('wide kind', 4294967296, 5)");

  PlayerPrefs::UseFile(file);
  auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("5 unreadable"), std::string::npos) << warnings[0];
  EXPECT_EQ(PlayerPrefs::GetInt("ClassicLevel"), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("widest"), std::numeric_limits<float>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("endless"), std::numeric_limits<float>::infinity());
  for (const char* key : {"big", "huge", "wide kind"})
    EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

// A getter does not convert: with the integer 1 stored, GetFloat gives its default 0.5 and not
// 1.0. A setter replaces value and type together, so after SetFloat it is GetInt that falls back
// to its default.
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
  // The keys are put on disk first, so the deletes below have rows to remove and are not just
  // dropping pending writes.
  PlayerPrefs::Flush();

  PlayerPrefs::DeleteKey("steering7");
  // Deleting a key that was never set does nothing and must not disturb the others.
  PlayerPrefs::DeleteKey("never-set");
  EXPECT_FALSE(PlayerPrefs::HasKey("steering7"));
  EXPECT_TRUE(PlayerPrefs::HasKey("Selected_steering"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("Selected_steering"));
  // Written after DeleteAll but within the same flush. Session must still be there on reopening,
  // so the store has to keep the order in which the two were made.
  PlayerPrefs::SetInt("Session", 1);
  PlayerPrefs::Flush();
  PlayerPrefs::Close();

  PlayerPrefs::UseFile(file);
  EXPECT_FALSE(PlayerPrefs::HasKey("steering7"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Selected_steering"));
  EXPECT_FALSE(PlayerPrefs::HasKey("OfferPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("Session"), 1);
}

using Fault = testing::FaultyVfs::Fault;

// One way for the disk to refuse writes to a store that is itself in order.
struct BlockedCase {
  const char* what;
  Fault fault;
  // The file keeps the rollback journal of an older store, so opening it wants a write.
  bool rollbackJournal;
  // Whether the stored values can be read at all.
  bool readable;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const BlockedCase& c, std::ostream* out) {
  *out << c.what;
}

// Takes the directory, the file path and the clean-up from PlayerPrefsTest and adds the fault to
// play.
class PlayerPrefsBlockedTest : public PlayerPrefsTest,
                               public ::testing::WithParamInterface<BlockedCase> {};

// A good store that cannot be written is read, played in memory and left as it is: never moved
// aside, never replaced by an empty one; one line says progress is not being saved.
TEST_P(PlayerPrefsBlockedTest, AGoodStoreThatCannotBeWrittenIsKeptAsItIs) {
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("ClassicLevel", 7);
  PlayerPrefs::SetInt("TotalCash", 600);
  // The close brings the values from the log into the main file, so the snapshot below holds 7 and
  // 600. It also frees the database for the change of journal mode, which needs it to itself.
  PlayerPrefs::Close();
  if (GetParam().rollbackJournal) Exec(file, "PRAGMA journal_mode=DELETE");
  const std::string before = ReadFile(file);

  {
    testing::FaultyVfs vfs;
    vfs.Play(GetParam().fault);
    PlayerPrefs::UseFile(file);
    // A store that cannot be read answers with defaults, which are 1 here and 0 on the next line;
    // the others still show the saved 7 and 600.
    EXPECT_EQ(PlayerPrefs::GetInt("ClassicLevel", 1), GetParam().readable ? 7 : 1);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), GetParam().readable ? 600 : 0);
    PlayerPrefs::SetInt("TotalCash", 700);
    PlayerPrefs::Flush();
    EXPECT_FALSE(PlayerPrefs::Save()) << "a save that did not happen is no success";
    EXPECT_TRUE(PlayerPrefs::SavingFailed());
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 700) << "the run goes on with its values";
    // Closed inside the block, so that the store opened under the faults is gone before the vfs
    // is.
    PlayerPrefs::Close();
  }
  auto warnings = Warnings();
  // Opening, Flush and Save all met the fault, yet they share a single warning.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("progress is not being saved"), std::string::npos) << warnings[0];
  EXPECT_TRUE(ReadFile(file) == before) << "the store file changed";
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));

  PlayerPrefs::UseFile(file);
  EXPECT_EQ(PlayerPrefs::GetInt("ClassicLevel", 1), 7);
  // With the fault gone the file still says 600; the 700 lived only in the memory of the run that
  // could not save.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 600);
  EXPECT_FALSE(PlayerPrefs::SavingFailed());
  EXPECT_EQ(Warnings().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PlayerPrefsBlockedTest,
    ::testing::Values(BlockedCase{"read-only file", Fault::ReadOnly, false, true},
                      BlockedCase{"read-only older file", Fault::ReadOnly, true, true},
                      BlockedCase{"full disk", Fault::DiskFull, false, true},
                      BlockedCase{"full disk under an older file", Fault::DiskFull, true, true},
                      BlockedCase{"cannot open", Fault::CannotOpen, false, false}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a test name, so \"read-only
      // file\" becomes \"readonlyfile\". Case names must still differ once the other characters
      // are dropped.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// A disk that fills up mid-run: one warning, the values stay in memory, and the next save once
// there is room puts them all on disk.
TEST_F(PlayerPrefsTest, ADiskThatFillsMidRunKeepsTheValuesUntilThereIsRoom) {
  // Declared before the store is opened, so the fault can be switched on and off while the file is
  // in use.
  testing::FaultyVfs vfs;
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetInt("TotalCash", 100);
  ASSERT_TRUE(PlayerPrefs::Save());

  vfs.Play(Fault::DiskFull);
  PlayerPrefs::SetInt("TotalCash", 200);
  PlayerPrefs::SetInt("TotalLevelWins", 1);
  PlayerPrefs::Flush();
  // A second failing flush, to show that the warning is not repeated each frame.
  PlayerPrefs::Flush();
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_TRUE(PlayerPrefs::SavingFailed());
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 200);
  // The last good commit stays readable on disk while memory has moved on to 200.
  EXPECT_EQ(OnDisk(file, "TotalCash"), 100);
  EXPECT_EQ(Warnings("progress is not being saved").size(), 1u);

  vfs.Play(Fault::None);
  // One save after the fault brings both waiting keys to disk, although neither was set again.
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(PlayerPrefs::SavingFailed());
  EXPECT_EQ(OnDisk(file, "TotalCash"), 200);
  EXPECT_EQ(OnDisk(file, "TotalLevelWins"), 1);
  EXPECT_EQ(Warnings().size(), 1u);
  // The fixture's TearDown runs after vfs has been destroyed, which is too late to let go of the
  // store, so the test closes it here.
  PlayerPrefs::Close();
}

// Once nothing is owed the frame's flush has nothing to do; every kind of write after that is
// owed again, and a commit the disk refused is tried again the next frame.
TEST_F(PlayerPrefsTest, AFlushWithNothingOwedStillCommitsTheNextWrite) {
  testing::FaultyVfs vfs;
  PlayerPrefs::UseFile(file);
  // Brings the store to the state where everything is committed and synced, and lets one flush run
  // with nothing to do. Each write below then starts from there, which would catch a flush that
  // goes on skipping after it once found no work.
  const auto settle = [] {
    ASSERT_TRUE(PlayerPrefs::Sync());
    PlayerPrefs::Flush();
  };
  settle();
  PlayerPrefs::SetInt("TotalCash", 100);
  PlayerPrefs::Flush();
  EXPECT_EQ(OnDisk(file, "TotalCash"), 100);

  settle();
  PlayerPrefs::DeleteKey("TotalCash");
  PlayerPrefs::Flush();
  EXPECT_EQ(OnDisk(file, "TotalCash"), -1);

  PlayerPrefs::SetInt("TotalLevelWins", 3);
  settle();
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Flush();
  EXPECT_EQ(OnDisk(file, "TotalLevelWins"), -1);

  settle();
  vfs.Play(Fault::DiskFull);
  PlayerPrefs::SetInt("TotalCash", 200);
  PlayerPrefs::Flush();
  // The key was already gone through the deletes above, so -1 means the refused 200 did not reach
  // the file.
  EXPECT_EQ(OnDisk(file, "TotalCash"), -1);
  vfs.Play(Fault::None);
  // Nothing is written between the two flushes: the second has to remember by itself that 200 is
  // still owed.
  PlayerPrefs::Flush();
  EXPECT_EQ(OnDisk(file, "TotalCash"), 200);
  EXPECT_EQ(Warnings("progress is not being saved").size(), 1u);
  PlayerPrefs::Close();
}

// A new store that cannot be made leaves nothing behind that a later start would take for an
// empty store.
TEST_F(PlayerPrefsTest, ANewStoreThatCannotBeMadeLeavesNoFile) {
  // The same path is tried under each fault in turn, which also needs the round before to have
  // left the directory empty.
  for (Fault fault : {Fault::DiskFull, Fault::ReadOnly, Fault::CannotOpen}) {
    SCOPED_TRACE(static_cast<int>(fault));
    Debug::ClearLines();
    {
      testing::FaultyVfs vfs;
      vfs.Play(fault);
      PlayerPrefs::UseFile(file);
      PlayerPrefs::SetInt("TotalCash", 100);
      EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 100);
      EXPECT_TRUE(PlayerPrefs::SavingFailed());
      PlayerPrefs::Close();
    }
    EXPECT_FALSE(fs::exists(file));
    // Wider than the check on the file: a leftover log, journal or moved-aside copy would fail
    // here.
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(Warnings("progress is not being saved").size(), 1u);
  }
}

TEST_F(PlayerPrefsTest, AnEmptyFileStartsANewStoreAndSaysSo) {
  // Creates a file of zero bytes. The braces matter, because with parentheses the line would
  // declare a stream named file.
  std::ofstream{file};
  PlayerPrefs::UseFile(file);
  auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("held no preferences"), std::string::npos) << warnings[0];
  PlayerPrefs::SetInt("Session", 1);
  PlayerPrefs::Close();

  PlayerPrefs::UseFile(file);
  EXPECT_EQ(PlayerPrefs::GetInt("Session"), 1);
  EXPECT_FALSE(PlayerPrefs::SavingFailed());
  // Only the first opening found the file empty; once it holds a value, reopening adds no warning.
  EXPECT_EQ(Warnings().size(), 1u);
}

// A directory or a pipe where the store should be is left alone; a pipe must not hang the start.
TEST_F(PlayerPrefsTest, SomethingThatIsNoFileIsLeftAlone) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    fs::file_type type;
  };
  // Both cases expect the same behaviour: values work in memory, saving counts as failed, one
  // warning explains why, and the thing at the path keeps its type and is not renamed.
  const Case cases[] = {
      {"a directory",
       [](const fs::path& f) {
         fs::create_directory(f);
         std::ofstream(f / "keep.txt") << "mine";
       },
       fs::file_type::directory},
      {"a pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       fs::file_type::fifo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Debug::ClearLines();
    c.make(file);
    PlayerPrefs::UseFile(file);
    PlayerPrefs::SetInt("TotalCash", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 5);
    EXPECT_TRUE(PlayerPrefs::SavingFailed());
    PlayerPrefs::Close();
    auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("is not a file"), std::string::npos) << warnings[0];
    // Asks about the path itself without following links, so a replacement by a link would be
    // noticed as well.
    EXPECT_EQ(fs::symlink_status(file).type(), c.type);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt"));
    if (c.type == fs::file_type::directory) {
      EXPECT_EQ(ReadFile(file / "keep.txt"), "mine");
    }
    // The directory has a file in it, so a plain remove would not do, and the next case needs the
    // path free.
    fs::remove_all(file);
  }
}

// Killed at any point of a save, the store reopens whole: the journal (WAL) keeps every
// committed save and drops the one cut short.
TEST_F(PlayerPrefsTest, AProcessKilledMidSaveLeavesAWholeStore) {
  // The child saves without end and sends one byte down the pipe after each flush. The parent
  // counts 25 of them and then kills it, so the signal lands at some unplanned point of the work
  // that follows.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    PlayerPrefs::UseFile(file);
    PlayerPrefs::SetInt("ClassicLevel", 7);
    for (std::int32_t i = 1;; ++i) {
      PlayerPrefs::SetInt("Saves", i);
      for (int k = 0; k < 20; ++k)
        PlayerPrefs::SetString("filler" + std::to_string(k), std::string(500, 'x'));
      PlayerPrefs::Flush();
      // A mark is sent only after Flush has returned, so each one counted stands for a finished
      // save. _exit leaves without running the exit handlers inherited from the test process.
      if (write(pipeEnds[1], "s", 1) != 1) _exit(1);
    }
  }
  // With the parent's own write end closed, read returns 0 if the child dies early, and the loop
  // ends instead of waiting forever.
  close(pipeEnds[1]);
  char mark;
  int saves = 0;
  while (saves < 25 && read(pipeEnds[0], &mark, 1) == 1) ++saves;
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(pipeEnds[0]);
  // Checked only once the child is reaped and the pipe closed, so a failure here leaves neither
  // behind.
  ASSERT_EQ(saves, 25);

  // The journal mode is kept in the file, so another connection can ask for it before the store
  // opens.
  EXPECT_EQ(Query(file, "PRAGMA journal_mode"), "wal");
  PlayerPrefs::UseFile(file);
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(PlayerPrefs::GetInt("ClassicLevel"), 7);
  // The child ran on until the signal came, so the number may be higher than the 25 marks that
  // were read, but not lower.
  EXPECT_GE(PlayerPrefs::GetInt("Saves"), 25);
  EXPECT_EQ(PlayerPrefs::GetString("filler19"), std::string(500, 'x'));
}

// A key that holds another type than the game reads (coins saved as text) is named once.
TEST_F(PlayerPrefsTest, AKeyOfAnotherTypeIsNamedOnce) {
  PlayerPrefs::UseFile(file);
  PlayerPrefs::SetString("TotalCash", "600");
  PlayerPrefs::Close();
  Debug::ClearLines();

  PlayerPrefs::UseFile(file);
  // The text \"600\" is not parsed into a number: the first read gives 0 and the second its own
  // default 3, with one warning for the two.
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCash", 3), 3);
  auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"TotalCash\" holds a text where an integer is wanted"),
            std::string::npos)
      << warnings[0];
  // The key has been named already, so replacing its text with an integer adds no second warning.
  PlayerPrefs::SetInt("TotalCash", 50);
  EXPECT_EQ(PlayerPrefs::GetInt("TotalCash"), 50);
  EXPECT_EQ(Warnings().size(), 1u);

  PlayerPrefs::SetFloat("Music", 1.0f);
  // A write of another type over a held value is reported too, once. The write after it finds an
  // integer in place and is silent, which makes two warnings in all, one for each key.
  PlayerPrefs::SetInt("Music", 1);
  PlayerPrefs::SetInt("Music", 0);
  EXPECT_EQ(Warnings("\"Music\" holds a float").size(), 1u);
  EXPECT_EQ(Warnings().size(), 2u);
}

}  // namespace
}  // namespace engine
