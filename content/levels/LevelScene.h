#pragma once

namespace content {

// The level scenes, loaded additively into "GamePlay". Each is authored around the world
// origin, where the vehicle is created facing +z: a flat drivable ground, the level's reference
// (target chain, camera offsets, hint lines), the targets with their zones or checkpoints and
// the hazards beside the road. A level number with no road builds level 1, with a warning.
void BuildMainLevel(int level);
void BuildChallengeLevel(int level);

}  // namespace content
