#include "content/tables/ShopCatalogue.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace content {

namespace {

constexpr int32_t kFree = -1;
constexpr int32_t kAd = 0;

// The prices in catalogue order: kFree for an entry owned from the start, kAd for one that a
// rewarded ad unlocks, else its price in coins.
std::vector<UnLockItems> Catalogue(const std::string& itemName,
                                   std::initializer_list<int32_t> prices) {
  std::vector<UnLockItems> items;
  int32_t id = 0;
  for (const int32_t price : prices) {
    UnLockItems item;
    item.itemName = itemName;
    item.ID = id++;
    item.isFree = price == kFree;
    item.cash = price == kFree ? 0 : price;
    item.itemSprite = itemName + "_" + std::to_string(item.ID);
    items.push_back(item);
  }
  return items;
}

}  // namespace

std::vector<UnLockItems> SteeringCatalogue() {
  return Catalogue("steering", {kFree, 300, 600, kAd, 1000, 1500, kAd, 2500});
}

std::vector<UnLockItems> ShifterCatalogue() {
  return Catalogue("shifter", {kFree, 250, kAd, 500, 800, kAd, 1200, 1600, kAd, 2000});
}

std::vector<UnLockItems> LeftItemCatalogue() {
  return Catalogue("leftItem", {kFree, 400, kAd, 800, 1200, kAd, 1600, 2000, kAd, 2400, 2800, kAd,
                                3200, 3600, kAd, 4000, 4500, kAd});
}

std::vector<UnLockItems> RightItemCatalogue() {
  return Catalogue("rightItem", {kFree, kFree, 350, kAd, 900, 1800});
}

bool UnlockedByRewardedAd(const UnLockItems& item) {
  return !item.isFree && item.cash <= 0;
}

}  // namespace content
