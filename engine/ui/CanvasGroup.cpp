/*
 * Folds the enabled groups over an object into one alpha or one yes/no answer. The three queries
 * share a walk from the object up through its parents, and keep no result between calls.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Visits the enabled groups that act on go, nearest first; the visitor returns false to stop.
template <class F>
void ForEachGroup(const GameObject& go, F&& visit) {
  for (const GameObject* at = &go; at; at = at->parentObject()) {
    bool stop = false;
    bool done = false;
    at->ForEachWithRole<CanvasGroup>(Component::kCanvasGroupRole, [&](const CanvasGroup& group) {
      if (done || !group.isActiveAndEnabled()) return;
      if (!visit(group)) {
        done = true;
        return;
      }
      // Ends the walk only after this object's other groups are visited, so their order doesn't
      // matter.
      stop |= group.ignoreParentGroups();
    });
    if (done || stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
  alpha_ = Mathf::Clamp01(alpha);
}

float CanvasGroup::AlphaOf(const GameObject& go) {
  float alpha = 1.0f;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    // Nested groups of 0.5 and 0.5 give 0.25.
    alpha *= g.alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& go) {
  bool result = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    // One false settles the answer and stops the walk; with no enabled group it stays true.
    result = g.interactable();
    return result;
  });
  return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go) {
  bool result = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    result = g.blocksRaycasts();
    return result;
  });
  return result;
}

}  // namespace engine
