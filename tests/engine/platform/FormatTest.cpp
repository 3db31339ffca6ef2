/*
 * Checks composite text formatting against a table of expected strings, and then the bounded debug
 * log that carries its warnings. Well-formed input must format without a warning, while faulty
 * input must come back readable instead of failing.
 */
#include "engine/platform/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/platform/Debug.h"
#include "engine/testing/LogLines.h"

namespace engine {
namespace {

using testing::WarningCount;

class FormatTest : public ::testing::Test {
 protected:
  // The warning counts are taken from the log, so it has to be on and empty first.
  void SetUp() override {
    Debug::SetLogEnabled(true);
    Debug::ClearLines();
  }
};

struct Case {
  std::string got;
  std::string want;
};

TEST_F(FormatTest, WritesTheGamesLiterals) {
  // Halves round away from zero, so 0.5 gives 01 and -2.5 gives -03, and a result of zero loses
  // its sign. 2.675 becomes 2.68 although the nearest double lies just below it, so rounding works
  // on the decimal form. The large integers would lose digits if they went through a double. A
  // number format on text is ignored.
  const Case cases[] = {
      {Format("{0:00}:{1:00}", 1, 5), "01:05"},
      {Format("{0:00}:{1:00}", 12, 0), "12:00"},
      {Format("level_{0}_win", 7), "level_7_win"},
      {Format("level_{0} _reward_panel_visit", 3), "level_3 _reward_panel_visit"},
      {Format("{0:00}", 59.5), "60"},
      {Format("{0:00}", 59.4f), "59"},
      {Format("{0:00}", 0.5), "01"},
      {Format("{0:00}", -2.5), "-03"},
      {Format("{0:00}", -0.4), "00"},
      {Format("{0:00}", 123), "123"},
      {Format("{0:0.0}", 2.25), "2.3"},
      {Format("{0:0.00}", 2.675), "2.68"},
      {Format("{0:0.0}", 3), "3.0"},
      {Format("{0:0.##}", 1.5), "1.5"},
      {Format("{0:F2}", 1.0 / 3.0), "0.33"},
      {Format("{0:F0}", 2.5), "3"},
      {Format("{0:F1}", 99.96), "100.0"},
      {Format("{0:N0}", 1234567), "1,234,567"},
      {Format("{0:N2}", -1234.5), "-1,234.50"},
      {Format("{0:D3}", 7), "007"},
      {Format("{0} {1} {2}", true, false, std::string("txt")), "True False txt"},
      {Format("{0}{1}", "ab", 'c'), "abc"},
      {Format("{0}", std::int64_t{-9007199254740993}), "-9007199254740993"},
      {Format("{0}", std::uint64_t{18446744073709551615u}), "18446744073709551615"},
      {Format("{0} {1} {2}", 0.1, 1.5f, 0.1f), "0.1 1.5 0.1"},
      {Format("{0} {1}", 1e15, 0.00001), "1E+15 1E-05"},
      {Format("{0} {1}", 100.0, -0.0), "100 0"},
      {Format("{{{0}}} {{}}", 4), "{4} {}"},
      {Format("{1}{0}{1}", "a", "b"), "bab"},
      {Format("[{0,4}|{1,-4}]", 7, "ab"), "[   7|ab  ]"},
      {Format("{0:00}", "text"), "text"},
      {Format("no items"), "no items"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(WarningCount(), 0);
}

TEST_F(FormatTest, BadItemsStayLiteralWithOneWarningEach) {
  // Only the faulty part stays literal; good items around it are still filled in. The second row
  // has two bad items but adds a single warning, so the total equals the number of calls.
  const Case cases[] = {
      {Format("level_{1}_win", 3), "level_{1}_win"},
      {Format("{0} and {2} and {3}", 1), "1 and {2} and {3}"},
      {Format("time {0:00", 5), "time {0:00"},
      {Format("{x} {0}", 5), "{x} 5"},
      {Format("{0:Q4}", 5), "{0:Q4}"},
      {Format("{0:D2}", 1.5), "{0:D2}"},
      {Format("a } b {0}", 1), "a } b 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
  EXPECT_EQ(WarningCount(), static_cast<int>(std::size(cases)));
  EXPECT_TRUE(Debug::Contains("level_{1}_win"));
  EXPECT_TRUE(Debug::Contains("out of range"));
  EXPECT_TRUE(Debug::Contains("unclosed"));
}

}  // namespace
}  // namespace engine

#include "engine/platform/Debug.h"

namespace {

TEST(DebugTest, KeepsTheNewestLinesAndHandsOutOnlyNewOnes) {
  engine::Debug::ClearLines();
  // Taken before the writes, so it marks the point from which lines count as new.
  uint64_t cursor = engine::Debug::LineCount();
  for (int i = 0; i < 6000; ++i) engine::Debug::Log("line " + std::to_string(i));
  EXPECT_EQ(engine::Debug::Lines().size(), 5000u);
  // Of the 6000 lines, 0 to 999 have been dropped. The call also moves the cursor to the end,
  // which is why the next call returns a single line.
  auto fresh = engine::Debug::LinesSince(cursor);
  ASSERT_EQ(fresh.size(), 5000u) << "lines no longer kept are skipped";
  EXPECT_EQ(fresh.back().text, "line 5999");
  engine::Debug::Log("one more");
  fresh = engine::Debug::LinesSince(cursor);
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].text, "one more");
  engine::Debug::ClearLines();
}

}  // namespace
