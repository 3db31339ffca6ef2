#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace content {

// The level scenes, loaded additively into "GamePlay". Each is authored around the world
// origin, where the vehicle is created facing +z: a flat drivable ground, the level's reference
// (target chain, camera offsets, hint lines), the targets with their zones or checkpoints and
// the hazards beside the road. A level number with no road builds level 1, with a warning.
void BuildMainLevel(int level);
void BuildChallengeLevel(int level);
// The road of the road levels' `road`th (1 for level 1's), for a level yet to get its own.
void BuildRoadLevel(int road);

// What every level stands on: the ground, with failure triggers along its edges.
void BuildLevelGround();
// The follow offsets of the cockpit camera that the levels use.
const std::vector<engine::Vector3>& CockpitOffsets();

}  // namespace content
