#pragma once

namespace content {

// Main level 5, the fork-lift level: a load on the yard, a truck that drives in during the
// intro cut-scene (with a worker walking off and a skip button), and the drop place behind the
// truck, closed until the load is on the fork.
inline constexpr int kForkLiftLevel = 5;

void BuildForkLiftLevel();

}  // namespace content
