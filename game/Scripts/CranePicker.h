#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}

// The crane's hook: notices the wood piece under it or the drop area, and on the cockpit's
// push button picks the piece up or drops the one it carries. Its first two children are the
// claws; its trigger collider is what it notices things with.
class CranePicker : public engine::Behaviour {
 public:
  static inline engine::Ref<CranePicker> Instance;

  bool isWood = false;
  bool isDrop = false;
  engine::Ref<engine::Transform> currantWood;
  engine::Ref<engine::Transform> dropArea;
  // Holds the carried piece: it has a child exactly while one is carried.
  engine::Ref<engine::Transform> storeParentPoint;
  // From the press of a pick until the line is drawn in again.
  bool pickSoundPlay = false;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void PushButton();

 private:
  void Pick();
  void AttachPiece();
  void Drop();
  void TurnClaws(float angle);
  bool Carrying() const;
};
