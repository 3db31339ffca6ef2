/*
 * Checks how a command line becomes a CommandLine value: the command chosen, its options and
 * defaults, or an exit status when the program is not to run. The tests go through the Parse
 * helper, which supplies the program name and captures both output streams. Refused options are a
 * table of cases run through one parameterized test; accepted ones and the help have tests of
 * their own.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"

namespace app {
namespace {

using Command = CommandLine::Command;

// The parse result together with what was printed, so that a test can check the status and the
// text of the same call.
struct Parsed {
  CommandLine line;
  std::string out;
  std::string err;
};

Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "cockpit-drive");
  // The pointers refer into the strings of args, so they are taken after the program name is
  // inserted, which may move the strings. args is a by-value parameter and outlives the parse.
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  // The two texts start empty and are filled from the streams once the parse has written to them.
  Parsed parsed{CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), out, err), "", ""};
  parsed.out = out.str();
  parsed.err = err.str();
  return parsed;
}

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  // What the fault's message names.
  const char* fault;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// Every option error ends with the one usage status, whichever CLI11 fault it is.
TEST_P(RefusedTest, ExitsWithTheUsageStatusAndSaysWhy) {
  const Parsed parsed = Parse(GetParam().args);
  // Asserted first, because the next line dereferences the optional.
  ASSERT_TRUE(parsed.line.exitStatus.has_value());
  EXPECT_EQ(*parsed.line.exitStatus, CommandLine::kCannotStart);
  EXPECT_NE(parsed.err.find(GetParam().fault), std::string::npos) << parsed.err;
}

// The empty --data-dir and --settings are tried both before and after the autoplay subcommand,
// since it takes these options itself too. The case names become part of the test names, so they
// must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedTest,
    ::testing::Values(
        RefusedCase{"NegativeFrames", {"--frames", "-1"}, "--frames"},
        RefusedCase{"FramesNotANumber", {"--frames", "many"}, "--frames"},
        RefusedCase{"EmptyDataDir", {"--data-dir", ""}, "--data-dir"},
        RefusedCase{"EmptySettings", {"--settings", ""}, "--settings"},
        RefusedCase{"AutoplayEmptyDataDir", {"autoplay", "--data-dir", ""}, "--data-dir"},
        RefusedCase{"AutoplayEmptySettings", {"autoplay", "--settings", ""}, "--settings"},
        RefusedCase{"UnknownOption", {"--bogus"}, "--bogus"},
        RefusedCase{"NoLevels", {"autoplay", "--levels", "0"}, "--levels"},
        RefusedCase{"UnknownMode", {"autoplay", "--mode", "sideways"}, "--mode"},
        RefusedCase{"SeedNotANumber", {"autoplay", "--seed", "x"}, "--seed"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(CommandLineTest, NoOptionsIsThePlainRunWithItsDefaults) {
  const Parsed parsed = Parse({});
  // No exit status means that the program should go on and run.
  EXPECT_FALSE(parsed.line.exitStatus.has_value()) << parsed.err;
  EXPECT_EQ(parsed.line.command, Command::Play);
  EXPECT_EQ(parsed.line.frames, 600u);
  EXPECT_EQ(parsed.line.dataDir, "");
  EXPECT_EQ(Parse({"--frames", "0"}).line.frames, 0u) << "0 runs until quit";
}

TEST(CommandLineTest, TheAutoplayTakesTheLastValueAndTheDirsGivenBeforeIt) {
  const Parsed parsed =
      Parse({"--data-dir", "/d", "--settings", "/s.json", "autoplay", "--levels", "5", "--levels",
             "7", "--seed", "4", "--mode", "challenge", "--events", "-", "--fresh"});
  ASSERT_FALSE(parsed.line.exitStatus.has_value()) << parsed.err;
  EXPECT_EQ(parsed.line.command, Command::Autoplay);
  const AutoplayOptions& options = parsed.line.autoplay;
  // --levels was given as 5 and then 7; the later value wins without being refused as a duplicate.
  EXPECT_EQ(options.levels, 7);
  EXPECT_EQ(options.seed, 4);
  EXPECT_EQ(options.mode, AutoplayOptions::Mode::Challenge);
  EXPECT_EQ(options.eventsPath, "-");
  EXPECT_TRUE(options.fresh);
  // Both directories stood before the subcommand, yet they must reach its own options.
  EXPECT_EQ(options.dataDir, "/d");
  EXPECT_EQ(options.settingsPath, "/s.json");

  // With the option on both sides, the subcommand's own value wins: "/own" and not "/d".
  const Parsed own = Parse({"--data-dir", "/d", "autoplay", "--data-dir", "/own"});
  EXPECT_EQ(own.line.autoplay.dataDir, "/own");
  EXPECT_FALSE(own.line.autoplay.seed.has_value()) << "drawn when not given";
}

// The help is a success, and it shows the values a run really starts from.
TEST(CommandLineTest, TheHelpShowsTheRealDefaults) {
  const Parsed plain = Parse({"--help"});
  ASSERT_TRUE(plain.line.exitStatus.has_value());
  EXPECT_EQ(*plain.line.exitStatus, CommandLine::kOk);
  EXPECT_NE(plain.out.find("=600"), std::string::npos) << plain.out;
  // Compared with the path the engine computes, because the default data dir can differ between
  // machines.
  EXPECT_NE(plain.out.find(engine::Paths::DefaultDataDir().string()), std::string::npos)
      << plain.out;

  const Parsed autoplay = Parse({"autoplay", "--help"});
  ASSERT_TRUE(autoplay.line.exitStatus.has_value());
  EXPECT_EQ(*autoplay.line.exitStatus, CommandLine::kOk);
  for (const char* shown : {"=main", "=3", "=settings.json in the data dir"})
    EXPECT_NE(autoplay.out.find(shown), std::string::npos) << shown << "\n" << autoplay.out;
}

}  // namespace
}  // namespace app
