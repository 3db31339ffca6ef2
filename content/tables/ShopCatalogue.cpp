/*
 * Lists the shop's steering wheels and left dashboard items with their prices; the first of each
 * is free.
 */
#include "content/tables/ShopCatalogue.h"

#include <string>

namespace content {

namespace {

// The sprite key is derived from name and ID, so steering with ID 2 asks for "steering_2".
UnLockItems Item(const std::string& itemName, int32_t id, int32_t cash, bool isFree) {
  UnLockItems item;
  item.itemName = itemName;
  item.ID = id;
  item.cash = cash;
  item.isFree = isFree;
  item.itemSprite = itemName + "_" + std::to_string(id);
  return item;
}

}  // namespace

std::vector<UnLockItems> SteeringCatalogue() {
  return {Item("steering", 0, 0, true), Item("steering", 1, 500, false),
          Item("steering", 2, 1000, false), Item("steering", 3, 1500, false)};
}

std::vector<UnLockItems> LeftItemCatalogue() {
  return {Item("leftItem", 0, 0, true), Item("leftItem", 1, 400, false),
          Item("leftItem", 2, 800, false)};
}

}  // namespace content
