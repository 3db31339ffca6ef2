/*
 * Scales the direction to unit length, so GetPoint's parameter is a true distance.
 */
#include "engine/render/Ray.h"

namespace engine {

Ray::Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}

}  // namespace engine
