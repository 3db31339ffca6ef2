#pragma once

namespace content {

// The level scenes, loaded additively into "GamePlay". Each is authored around the world
// origin, where the vehicle is created: a flat drivable ground and the level's reference
// (target chain, camera offsets, hint lines).
void BuildMainLevel(int level);
void BuildChallengeLevel(int level);

}  // namespace content
