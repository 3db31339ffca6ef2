/*
 * Logs events through Analytics and checks which of them reach the outbox file, which stay held in
 * memory and how many warnings are given. The path comes from the settings and can change between
 * two events; the next event goes to the path set by then. While the place cannot be written,
 * events are held, and the next event that gets through writes them first, in their order.
 * Warnings are counted per spell of trouble, not per event.
 */
#include "sdk/analytics/Outbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "engine/testing/FileSizeLimit.h"
#include "engine/testing/LogLines.h"
#include "engine/testing/Stepper.h"
#include "engine/testing/Unprivileged.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/common/StandIns.h"
#include "tests/sdk/TempDataDir.h"

namespace sdk::analytics {
namespace {

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr const char* kOutbox = "analytics_outbox.jsonl";

class OutboxTest : public ::testing::Test {
 protected:
  void SetUp() override { StandIns::SetFace(Face::Default); }

  // A relative path lands in the test's temporary directory, where Events and Size look for it; an
  // absolute one is used as it stands.
  void UseOutbox(const std::string& path) {
    engine::Settings::LoadFromText(nlohmann::json{{"analyticsOutboxPath", path}}.dump(), "test");
  }
  void Log(const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) Analytics::LogEvent(prefix + std::to_string(i));
  }
  // The event names of a file that must hold only whole event lines.
  Names Events(const std::string& name = kOutbox) {
    Names names;
    for (const auto& line : data.Lines(name)) {
      // Parsing without exceptions turns a torn line into a discarded value, so it is reported as
      // a failure and the remaining lines are still read.
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      EXPECT_TRUE(event.is_object()) << "a torn line: " << line;
      if (event.is_object()) names.push_back(event["event"]);
    }
    return names;
  }
  std::uintmax_t Size(const std::string& name = kOutbox) {
    return fs::file_size(data.path() / name);
  }

  // Declared before the stepper and so destroyed after it: the directory is there as long as the
  // stepper is.
  testing::TempDataDir data;
  engine::testing::Stepper stepper;
};

TEST_F(OutboxTest, AFullDiskHoldsTheEventsWithOneWarningAndWritesThemInOrderLater) {
  // On Linux /dev/full can be opened, but each write to it fails as on a full disk.
  UseOutbox("/dev/full");
  Analytics::LogEvent("a");
  Analytics::LogEvent("b");
  Analytics::LogEvent("c");
  EXPECT_EQ(Outbox::held(), 3u);
  EXPECT_EQ(engine::testing::WarningCount("cannot write the outbox /dev/full"), 1);

  UseOutbox(kOutbox);
  Analytics::LogEvent("d");
  EXPECT_EQ(Events(), (Names{"a", "b", "c", "d"}));
  EXPECT_EQ(Outbox::held(), 0u);
  EXPECT_TRUE(engine::Debug::Contains("is written again"));
}

TEST_F(OutboxTest, TheHeldEventsAreBoundedToTheNewestWithOneWarning) {
  UseOutbox("/dev/full");
  // With room for 1000, the events e0 to e4 are dropped and e5 to e1004 stay. "last" then makes
  // 1001 lines, with e1004 at index 999.
  Log("e", 1005);
  EXPECT_EQ(Outbox::held(), 1000u);
  UseOutbox(kOutbox);
  Analytics::LogEvent("last");
  Names events = Events();
  ASSERT_EQ(events.size(), 1001u);
  EXPECT_EQ(events.front(), "e5") << "the oldest went first";
  EXPECT_EQ(events[999], "e1004");
  EXPECT_EQ(events.back(), "last");
  EXPECT_EQ(engine::testing::WarningCount("the oldest held events are dropped"), 1);
  // One warning for the failed write and one for the dropping, though five events were dropped.
  EXPECT_EQ(engine::testing::WarningCount(), 2);
}

TEST_F(OutboxTest, EachEventAppendsOnlyItsOwnLine) {
  Analytics::LogEvent("first");
  struct stat before {};
  ASSERT_EQ(stat((data.path() / kOutbox).c_str(), &before), 0);
  Analytics::LogEvent("second");
  struct stat after {};
  ASSERT_EQ(stat((data.path() / kOutbox).c_str(), &after), 0);
  // A file written anew and renamed into place would have another inode number.
  EXPECT_EQ(after.st_ino, before.st_ino) << "appended to, not replaced";
  EXPECT_EQ(Events(), (Names{"first", "second"}));
}

// The outbox stays open between events, but never past its name: a file removed or put in its
// place meanwhile is the one the next event goes to.
TEST_F(OutboxTest, AnOutboxRemovedOrReplacedBetweenEventsIsOpenedAgain) {
  Analytics::LogEvent("a");
  // On POSIX systems a removed file that is still open goes on taking writes, so without a check
  // of the name "b" would vanish with it.
  fs::remove(data.path() / kOutbox);
  Analytics::LogEvent("b");
  EXPECT_EQ(Events(), Names{"b"});

  data.Write("replacement", "{\"event\":\"x\"}\n");
  fs::rename(data.path() / "replacement", data.path() / kOutbox);
  Analytics::LogEvent("c");
  EXPECT_EQ(Events(), (Names{"x", "c"}));

  UseOutbox("elsewhere.jsonl");
  Analytics::LogEvent("d");
  UseOutbox(kOutbox);
  Analytics::LogEvent("e");
  EXPECT_EQ(Events(), (Names{"x", "c", "e"}));
  EXPECT_EQ(Events("elsewhere.jsonl"), Names{"d"});
  EXPECT_EQ(engine::testing::WarningCount(), 0);
}

TEST_F(OutboxTest, AWriteCutShortLeavesNoTornLineAndTheEventFollowsLater) {
  Analytics::LogEvent("a");
  {
    // Ten bytes are too few for the line of "b", so its write stops partway. The limit ends with
    // this block, and "c" then takes "b" along.
    engine::testing::FileSizeLimit full(Size() + 10);
    Analytics::LogEvent("b");
    EXPECT_EQ(Outbox::held(), 1u);
    EXPECT_EQ(Events(), Names{"a"}) << "the part of b that fitted is cut off again";
  }
  Analytics::LogEvent("c");
  EXPECT_EQ(Events(), (Names{"a", "b", "c"}));
  EXPECT_EQ(engine::testing::WarningCount("cannot write the outbox"), 1);
}

TEST_F(OutboxTest, AHalfWrittenLineFromAnEarlierRunIsCutOffWithOneWarning) {
  // The second line has no newline at its end; appending straight after it would glue "new" onto
  // the remains.
  data.Write(kOutbox, "{\"event\":\"old\"}\n{\"event\":\"ha");
  Analytics::LogEvent("new");
  Analytics::LogEvent("newer");
  EXPECT_EQ(Events(), (Names{"old", "new", "newer"}));
  EXPECT_EQ(engine::testing::WarningCount("half-written line"), 1);
}

TEST_F(OutboxTest, AHugeOutboxIsTrimmedToItsNewestWholeLinesAtTheFirstEvent) {
  std::string text;
  std::string lastOld;
  // Fills a little over 5 MiB, and `lastOld` ends up naming the last whole line, which has to
  // survive the trim.
  for (int i = 0; text.size() < (5u << 20); ++i) {
    lastOld = "old" + std::to_string(i);
    text += nlohmann::json{{"event", lastOld}, {"pad", std::string(80, 'x')}}.dump() + "\n";
  }
  text += "{\"event\":\"glu{\"event\":\"ed\"}\n";  // what an older build left on a full disk
  data.Write(kOutbox, text);

  Analytics::LogEvent("new");
  EXPECT_LE(Size(), Outbox::Limits{}.fileBytes);
  // The lower bound catches a trim that throws away far more than it needs to.
  EXPECT_GE(Size(), Outbox::Limits{}.keptBytes / 2);
  Names events = Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.back(), "new");
  EXPECT_EQ(events[events.size() - 2], lastOld) << "the damaged line is left out";
  EXPECT_EQ(engine::testing::WarningCount("oldest events are dropped"), 1);
  EXPECT_EQ(engine::testing::WarningCount("1 damaged line(s) left out"), 1);
  // Both texts above were found once and there is one warning in all, so a single warning carries
  // both.
  EXPECT_EQ(engine::testing::WarningCount(), 1);
}

TEST_F(OutboxTest, TheFileStaysWithinItsBoundAsEventsArriveAndKeepsTheirOrder) {
  // The file may grow to 2000 bytes, a trim keeps about 1000 of them, and at most 10 events are
  // held.
  Outbox::SetLimits({2000, 1000, 10});
  Log("e", 300);
  EXPECT_LE(Size(), 2000u);
  Names events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "e299");
  // The number after the "e" of the oldest event left; from there the names must count up to e299
  // without a gap.
  const int first = std::stoi(events.front().substr(1));
  for (std::size_t i = 0; i < events.size(); ++i)
    EXPECT_EQ(events[i], "e" + std::to_string(first + static_cast<int>(i)));
  EXPECT_EQ(Outbox::held(), 0u);
}

TEST_F(OutboxTest, APipeOrADirInTheOutboxsPlaceHoldsTheEventsWithoutWaiting) {
  // Opening a pipe for writing normally blocks until a reader comes, and there is none here, so an
  // outbox that waited would hang the test.
  ASSERT_EQ(mkfifo((data.path() / "pipe").c_str(), 0600), 0);
  fs::create_directory(data.path() / "dir");
  for (const char* place : {"pipe", "dir"}) {
    SCOPED_TRACE(place);
    // Held events and warnings of the first place would otherwise add to the counts of the second.
    Outbox::Reset();
    engine::Debug::ClearLines();
    UseOutbox(place);
    Analytics::LogEvent("a");
    Analytics::LogEvent("b");
    EXPECT_EQ(Outbox::held(), 2u);
    EXPECT_EQ(engine::testing::WarningCount("cannot write the outbox"), 1);
  }
  EXPECT_EQ(fs::status(data.path() / "pipe").type(), fs::file_type::fifo) << "left as it is";
}

TEST_F(OutboxTest, AReadOnlyDirHoldsTheEventsAndAFileThatCannotBeTrimmedDoesNotGrow) {
  fs::permissions(data.path(), fs::perms::all);
  fs::create_directory(data.path() / "ro");
  data.Write("ro/full.jsonl", std::string(1500, 'x') + "\n");
  fs::permissions(data.path() / "ro/full.jsonl", fs::perms::all);
  // Files in here can still be written, but none can be created or renamed.
  fs::permissions(data.path() / "ro", fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
  Outbox::SetLimits({2000, 1000, 10});
  {
    // Root is not bound by permission bits, so the directory is read-only just for an unprivileged
    // user.
    engine::testing::Unprivileged nobody;
    UseOutbox("ro/new.jsonl");
    Analytics::LogEvent("a");
    EXPECT_EQ(Outbox::held(), 1u);
    EXPECT_FALSE(fs::exists(data.path() / "ro/new.jsonl"));

    UseOutbox("ro/full.jsonl");
    // The file starts at 1501 bytes, so only a few events fit below 2000. The rest are held, up to
    // the limit of 10.
    Log("e", 20);
    EXPECT_EQ(Outbox::held(), 10u);
    EXPECT_LE(Size("ro/full.jsonl"), 2000u) << "held, not written past the bound";
  }
  // The first spell ends when full.jsonl takes events, the second begins when it has no more room.
  EXPECT_EQ(engine::testing::WarningCount("cannot write the outbox"), 2) << "one for each spell";
  EXPECT_EQ(engine::testing::WarningCount("cannot trim it"), 1);
  EXPECT_EQ(engine::testing::WarningCount("the oldest held events are dropped"), 1);
  // Gives the owner write access again, without which the directory's contents could not be
  // removed.
  fs::permissions(data.path() / "ro", fs::perms::owner_all);
}

}  // namespace
}  // namespace sdk::analytics
