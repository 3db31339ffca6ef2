#pragma once

namespace engine {

// Kept for the renderer; the simulation itself never interpolates.
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };

}  // namespace engine
