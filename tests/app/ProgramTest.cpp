/*
 * Runs the built program through the shell and judges it by its exit status and by the text on its
 * two output streams. A test hands an argument string to Start, which sends both streams into
 * files in the fixture's temporary directory and reads them back once the process has ended. The
 * tests expect status 2 for a bad option, 1 when the events could not be saved and 0 otherwise.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/sdk/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

// The built cockpit-drive, run as a player would run it.
class ProgramTest : public ::testing::Test {
 protected:
  struct Run {
    // Real exit statuses run from 0 to 255, so -1 cannot match a status that a test expects.
    int status = -1;
    std::string out;
    std::string err;
  };

  void SetUp() override { dir.Write("offline.json", R"({"networkReachability": "none"})"); }

  // `args` go to the shell as they stand; paths in them are the test's own.
  Run Start(const std::string& args) {
    const fs::path out = dir.path() / "out.txt";
    const fs::path err = dir.path() / "err.txt";
    // An empty stdin makes a read end at once instead of waiting for a terminal.
    const std::string command = std::string(COCKPIT_DRIVE_PROGRAM) + " " + args + " >" +
                                out.string() + " 2>" + err.string() + " </dev/null";
    Run run;
    const int raw = std::system(command.c_str());
    // std::system gives back a wait status, not the exit code, so it has to be unpacked before it
    // can be compared with 2 or 1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Read(out);
    run.err = Read(err);
    return run;
  }

  std::string Offline() const { return "--settings " + (dir.path() / "offline.json").string(); }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  sdk::testing::TempDataDir dir;
};

TEST_F(ProgramTest, OptionErrorsExitWithTheUsageStatus) {
  // The shell turns '' into an empty argument, so the option does get a value, though an empty
  // one.
  for (const char* args : {"--frames -1", "--bogus", "autoplay --levels 0", "--data-dir ''",
                           "autoplay --data-dir ''", "autoplay --mode sideways"}) {
    SCOPED_TRACE(args);
    const Run run = Start(args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
  }
  const Run help = Start("autoplay --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--levels"), std::string::npos);
}

TEST_F(ProgramTest, AFreshAutoplaySaysWhereItsProgressAndEventsWent) {
  const fs::path events = dir.path() / "events.txt";
  const Run run =
      Start("autoplay --fresh --levels 1 --seed 3 " + Offline() + " --events " + events.string());
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("(temporary, removed)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  events: " + events.string() + "\n"), std::string::npos) << run.out;
  EXPECT_NE(Read(events).find("level_1_win"), std::string::npos);
}

// A full disk must not pass for a run whose events were all written.
TEST_F(ProgramTest, EventsThatCannotBeSavedFailTheRun) {
  // /dev/full can be opened but refuses what is written, so the failure shows up at writing and
  // not at opening.
  const Run run =
      Start("autoplay --fresh --levels 1 --seed 3 " + Offline() + " --events /dev/full");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  // The level is still won, which leaves the unsaved events as the reason for status 1.
  EXPECT_NE(run.out.find("1 of 1 levels won"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("events: could not be saved to /dev/full"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("the events could not be saved to /dev/full"), std::string::npos)
      << run.err;
}

TEST_F(ProgramTest, AMissingNamedSettingsFileIsWarnedAbout) {
  const Run run = Start("autoplay --fresh --levels 1 --seed 3 --settings " +
                        (dir.path() / "absent.json").string());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("absent.json: does not exist; using defaults"), std::string::npos)
      << run.err;
}

}  // namespace
