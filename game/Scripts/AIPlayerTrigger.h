#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}  // namespace engine

class AICharacter;

// The look-ahead trigger in front of a walker: the walker stops while the player's car, a
// traffic car or another walker is inside, and walks on once all of them have left (5 s after
// the player's car, at once after anything else).
class AIPlayerTrigger : public engine::Behaviour {
 public:
  // Found on the trigger's own object or its nearest parent on the first frame.
  engine::Ref<AICharacter> aiCharacter;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // What stands in the walker's way now.
  std::size_t blockersInside() const { return inside_.size(); }

 private:
  enum class Blocker { None, PlayerCar, Other };
  struct Inside {
    engine::Ref<engine::Collider> collider;
    Blocker kind = Blocker::None;
  };

  static Blocker KindOf(const engine::Collider& other);
  // The last blocker has gone: the walker walks on as that one's kind allows.
  void Cleared(Blocker last);
  // A blocker destroyed, switched off or hidden inside raises no exit: it counts as gone.
  void DropVanished();

  // By collider: a car of several colliders is inside until the last one has left.
  std::vector<Inside> inside_;
};
