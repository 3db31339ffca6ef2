#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// The pedestrians of the level scenes: figures walking along their own paths, each with its
// look-ahead trigger, and figures that stand where they are.
namespace content::blocks {

// The look-ahead trigger in front of a walker, in its own frame: `width` across its way,
// `length` ahead of it.
struct LookAhead {
  float width = 3.0f;
  float length = 4.5f;
};

struct WalkerRoute {
  std::string name;
  // On the ground, in the order walked.
  std::vector<engine::Vector3> points;
  float speed = 1.2f;
  // To and fro for ever; otherwise it stops at the last point.
  bool pingPong = true;
  // Off: it stands at the first point until something sets it going.
  bool walking = true;
  LookAhead lookAhead = {};
  engine::Color color{0.2f, 0.5f, 0.85f, 1.0f};
};

// A figure on its path: a kinematic body with a capsule, tagged as a pedestrian (a car that
// hits it fails the level), its animator, its spline follower and, in front, its trigger.
engine::GameObject& Walker(const WalkerRoute& route);

// A figure standing at `at`, facing `forward`, with the animator a WalkingCharacters sets.
engine::Animator& StandingFigure(const std::string& name, engine::Vector3 at,
                                 engine::Vector3 forward, engine::Color color);

}  // namespace content::blocks
