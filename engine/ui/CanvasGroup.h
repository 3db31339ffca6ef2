#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

// Fades, locks or lets touches through a whole UI subtree. Groups nest: the effect of every
// enabled group from an object up to the top, stopping after a group that ignores its parents.
class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() { AddRole(kCanvasGroupRole); }
  // Kept in [0, 1].
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  // False makes every selectable below non-interactable.
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  // False lets touches pass through the graphics below to whatever lies under them.
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

  // The combined effect of the groups over an object.
  static float AlphaOf(const GameObject& go);
  static bool InteractableAt(const GameObject& go);
  static bool BlocksRaycastsAt(const GameObject& go);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
