/*
 * Checks how PrefsManager reads stored counters and does arithmetic on them at the edges of the
 * 32-bit range. The read tests put a value into an in-memory store, read it back through
 * ReadCounter and then look at both the store and the warnings logged. The arithmetic tests need
 * neither.
 */
#include "game/Scripts/PrefsManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/LogLines.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct CounterCase {
  // Also becomes the test's name, so it must be unique and made of letters and digits only.
  const char* what;
  const char* key;
  int32_t stored;
  int32_t defaultValue;
  int32_t lowest;
  int32_t highest;
  int32_t expected;
};

// GoogleTest finds this by its argument type and prints the case's name instead of its raw bytes.
void PrintTo(const CounterCase& c, std::ostream* out) {
  *out << c.what;
}

class ReadCounterTest : public ::testing::TestWithParam<CounterCase> {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::UseMemory();
    engine::Debug::SetLogEnabled(true);
    engine::Debug::ClearLines();
  }
};

// A damaged counter reads as the nearest sound value, is told once by name and stays repaired.
TEST_P(ReadCounterTest, ADamagedCounterIsRepairedOnceWithAWarning) {
  const CounterCase& c = GetParam();
  engine::PlayerPrefs::SetInt(c.key, c.stored);
  EXPECT_EQ(PrefsManager::ReadCounter(c.key, c.defaultValue, c.lowest, c.highest), c.expected);
  // The second read finds the repaired value, so it must not warn again; the warning count below
  // covers both reads.
  EXPECT_EQ(PrefsManager::ReadCounter(c.key, c.defaultValue, c.lowest, c.highest), c.expected);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key), c.expected);
  const bool damaged = c.stored != c.expected;
  EXPECT_EQ(engine::testing::WarningCount(), damaged ? 1 : 0);
  if (damaged) {
    // The warning quotes the key and the damaged value, for example "TotalLevelWins" is 9, not the
    // value it was repaired to.
    EXPECT_EQ(engine::testing::WarningCount("\"" + std::string(c.key) + "\" is " +
                                            std::to_string(c.stored)),
              1);
  }
}

// Both limits are inclusive: 9 in a range of 0 to 3 reads as 3, -1 reads as 0, and a level at kMax
// is left alone.
INSTANTIATE_TEST_SUITE_P(
    Counters, ReadCounterTest,
    ::testing::Values(
        CounterCase{"LevelBelowOne", PrefsManager::CLASSIC_LEVEL, 0, 1, 1, kMax, 1},
        CounterCase{"LevelAtTheBottom", PrefsManager::TIMER_LEVEL, kMin, 1, 1, kMax, 1},
        CounterCase{"LevelAtTheTop", PrefsManager::CLASSIC_LEVEL, kMax, 1, 1, kMax, kMax},
        CounterCase{"SoundLevel", PrefsManager::TIMER_LEVEL, 7, 1, 1, kMax, 7},
        CounterCase{"NegativeCoins", PrefsManager::TOTALCASH, -600, 0, 0, kMax, 0},
        CounterCase{"BoxPastFull", "TotalLevelWins", 9, 0, 0, 3, 3},
        CounterCase{"NegativeBox", "TotalLevelWins", -1, 0, 0, 3, 0}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ReadCounterDefaultTest, AnAbsentCounterReadsAsItsDefaultWithoutAWord) {
  engine::PlayerPrefs::UseMemory();
  engine::Debug::ClearLines();
  EXPECT_EQ(PrefsManager::ReadCounter(PrefsManager::CLASSIC_LEVEL, 1, 1), 1);
  // Reading a missing counter must not write its default into the store.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrefsManager::CLASSIC_LEVEL));
  EXPECT_EQ(engine::testing::WarningCount(), 0);
}

TEST(CounterArithmeticTest, AddsHoldAtTheLimits) {
  EXPECT_EQ(PrefsManager::Add(250, 100), 350);
  EXPECT_EQ(PrefsManager::Add(350, -120), 230);
  EXPECT_EQ(PrefsManager::Add(kMax, 1), kMax);
  EXPECT_EQ(PrefsManager::Add(kMax - 50, 100), kMax);
  EXPECT_EQ(PrefsManager::Add(kMin, -1), kMin);
  // Only the result is limited: kMin + kMax is -1, and 5 more gives 4.
  EXPECT_EQ(PrefsManager::Add(kMin + 5, kMax), 4);
}

TEST(CounterArithmeticTest, ACountUpStaysBetweenItsEnds) {
  EXPECT_EQ(PrefsManager::Between(250, 350, 0.0f), 250);
  EXPECT_EQ(PrefsManager::Between(250, 350, 0.25f), 275);
  // Counting down works too: 1000 - 300 * 0.5 = 850.
  EXPECT_EQ(PrefsManager::Between(1000, 700, 0.5f), 850);
  EXPECT_EQ(PrefsManager::Between(250, 350, 1.0f), 350);
  // Near the limit the float rounds past it; what is shown never does.
  for (float t : {0.0f, 0.5f, 0.99f, 1.0f}) {
    // Floats this large are 128 apart, so kMax rounds up to 2147483648, beyond the type, and kMax
    // - 100 rounds down below the lower end. Both bounds are therefore checked.
    const int32_t shown = PrefsManager::Between(kMax - 100, kMax, t);
    EXPECT_GE(shown, kMax - 100) << t;
    EXPECT_LE(shown, kMax) << t;
  }
  EXPECT_EQ(PrefsManager::Between(kMax - 100, kMax, 1.0f), kMax);
  EXPECT_EQ(PrefsManager::Between(kMax, 0, 1.0f), 0);
}

}  // namespace
