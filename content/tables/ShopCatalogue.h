#pragma once

#include <vector>

#include "game/Scripts/Shop.h"

namespace content {

// The shop's catalogues as the editor holds them; an entry's ID is its index. The scene links
// each entry's lock, selection and tick images. An entry is free, has a price in coins, or
// (with no price) is unlocked by watching a rewarded ad.
std::vector<UnLockItems> SteeringCatalogue();
std::vector<UnLockItems> ShifterCatalogue();
std::vector<UnLockItems> LeftItemCatalogue();
std::vector<UnLockItems> RightItemCatalogue();

// The entry's shop button offers a rewarded ad rather than a price.
bool UnlockedByRewardedAd(const UnLockItems& item);

}  // namespace content
