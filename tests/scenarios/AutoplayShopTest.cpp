#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "content/tables/ShopCatalogue.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using app::Autoplay;
using app::AutoplayOptions;

constexpr const char* kOfflineSettings = R"({"networkReachability": "none"})";
// Visits the shop once in six levels, buys with coins and asks for a rewarded unlock too.
constexpr int32_t kShoppingSeed = 7;

AutoplayOptions Options(int levels, int32_t seed, const sdk::testing::TempDataDir& dir) {
  AutoplayOptions options;
  options.levels = levels;
  options.seed = seed;
  options.dataDir = dir.path().string();
  return options;
}

// A coin purchase the run made: the entry's kind stem, its ID and price.
struct Purchase {
  std::string itemName;
  int32_t id = 0;
  int32_t price = 0;
};

// The "<prefix>_<ID>_cash_click" events of a run, with the catalogue's prices. The driver only
// taps a price it can pay, so each click is a purchase.
// The shop entries a run bought with coins ("<prefix>_<id>_cash_click"), in order.
std::vector<Purchase> Purchases(const Autoplay::Result& result) {
  const std::map<std::string, std::vector<UnLockItems>> catalogues = {
      {"steering", content::SteeringCatalogue()},
      {"gear", content::ShifterCatalogue()},
      {"ldash", content::LeftItemCatalogue()},
      {"rdash", content::RightItemCatalogue()}};
  std::vector<Purchase> got;
  for (const auto& line : result.eventLines) {
    const std::string name = line.substr(line.find(' ') + 1);
    const auto first = name.find('_');
    if (first == std::string::npos || !name.ends_with("_cash_click")) continue;
    const auto catalogue = catalogues.find(name.substr(0, first));
    if (catalogue == catalogues.end()) continue;
    const int32_t id = std::stoi(name.substr(first + 1));
    const UnLockItems& entry = catalogue->second.at(static_cast<std::size_t>(id));
    got.push_back({entry.itemName, id, entry.cash});
  }
  return got;
}

int32_t Spent(const std::vector<Purchase>& purchases) {
  int32_t spent = 0;
  for (const auto& purchase : purchases) spent += purchase.price;
  return spent;
}

bool Logged(const Autoplay::Result& result, const std::string& suffix) {
  return std::any_of(result.eventLines.begin(), result.eventLines.end(),
                     [&suffix](const std::string& line) { return line.ends_with(suffix); });
}

// Autoplay shops through the menu's button: the purchase takes exactly its price, the item stays
// owned and selected on disk, and the next launch on the same data dir starts with the cockpit
// showing it (the driver checks the cockpit against the store at every start) and the balance
// carried over. The rewarded unlock is asked for too (it pays once the no-internet popup of
// level 4 has brought the phone online), and what was got last is the choice.
TEST(AutoplayShopTest, APurchaseAndItsSelectionSurviveTheNextLaunch) {
  sdk::testing::TempDataDir dir;
  dir.Write("settings.json", kOfflineSettings);

  const Autoplay::Result first = Autoplay::Run(Options(6, kShoppingSeed, dir), nullptr);
  ASSERT_EQ(first.exitCode, 0) << first.message;
  const std::vector<Purchase> bought = Purchases(first);
  ASSERT_FALSE(bought.empty()) << "no purchase in six levels";
  EXPECT_TRUE(Logged(first, "_shop_click"));
  EXPECT_TRUE(Logged(first, "_rvd_click"));
  EXPECT_EQ(first.coins, 100 * 6 - Spent(bought));

  const Autoplay::Result second = Autoplay::Run(Options(2, kShoppingSeed + 1, dir), nullptr);
  ASSERT_EQ(second.exitCode, 0) << second.message;
  EXPECT_EQ(second.coins, first.coins + 100 * 2 - Spent(Purchases(second)));

  engine::PlayerPrefs::UseFile(dir.path() / engine::PlayerPrefs::kFileName);
  for (const auto& purchase : bought)
    EXPECT_EQ(engine::PlayerPrefs::GetInt(purchase.itemName + std::to_string(purchase.id)), 1)
        << purchase.itemName << purchase.id;
  // A later rewarded unlock or the reward box may select another item; whatever is chosen is
  // free or owned, and the driver checked at every start that the cockpit shows it.
  const std::map<std::string, std::vector<UnLockItems>> byItem = {
      {"steering", content::SteeringCatalogue()},
      {"shifter", content::ShifterCatalogue()},
      {"leftItem", content::LeftItemCatalogue()},
      {"rightItem", content::RightItemCatalogue()}};
  for (const auto& purchase : bought) {
    const int32_t chosen = engine::PlayerPrefs::GetInt("Selected_" + purchase.itemName);
    const auto& catalogue = byItem.at(purchase.itemName);
    ASSERT_LT(static_cast<std::size_t>(chosen), catalogue.size());
    EXPECT_TRUE(catalogue[static_cast<std::size_t>(chosen)].isFree ||
                engine::PlayerPrefs::GetInt(purchase.itemName + std::to_string(chosen)) == 1)
        << purchase.itemName << " choice " << chosen;
  }
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCash"), second.coins);
  engine::PlayerPrefs::UseMemory();
}

// Shopping is part of the seed's timeline: the same seed plays the same visits.
TEST(AutoplayShopTest, TheSameSeedShopsTheSameWay) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;
  first.Write("settings.json", kOfflineSettings);
  second.Write("settings.json", kOfflineSettings);
  const Autoplay::Result a = Autoplay::Run(Options(6, kShoppingSeed, first), nullptr);
  const Autoplay::Result b = Autoplay::Run(Options(6, kShoppingSeed, second), nullptr);
  ASSERT_EQ(a.exitCode, 0) << a.message;
  ASSERT_EQ(b.exitCode, 0) << b.message;
  EXPECT_FALSE(Purchases(a).empty());
  EXPECT_EQ(a.eventLines, b.eventLines);
  EXPECT_EQ(a.coins, b.coins);
}

}  // namespace
