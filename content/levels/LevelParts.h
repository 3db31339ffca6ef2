#pragma once

namespace content {

// The main levels' decoration by memory tier, in Resources under the paths GetLevelReference
// loads: "LevelParts0-2/lvl1_tier0-2" (the light set), "LevelParts2-4/lvl1_tier2-4" (the
// medium set) and "LevelParts/lvl1_tier" (the full set, on top of the medium one). Each part is
// built around the origin, clear of the level's road.
void RegisterLevelParts();

}  // namespace content
