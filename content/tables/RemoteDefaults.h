#pragma once

#include <vector>

#include "game/Firebase/FirebaseManager.h"

namespace content {

// The editor's remote-configuration default table: what every placement switch and threshold
// answers until the fetched values are activated.
std::vector<CorvaneAssets::Firebase::FirebaseManager::DefaultValue> RemoteDefaults();

}  // namespace content
