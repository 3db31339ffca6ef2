#pragma once

#include <vector>

#include "game/Scripts/Shop.h"

namespace content {

// The shop's catalogues as the editor holds them; an entry's ID is its index. The scene links
// each entry's lock, selection and tick images.
std::vector<UnLockItems> SteeringCatalogue();
std::vector<UnLockItems> LeftItemCatalogue();

}  // namespace content
