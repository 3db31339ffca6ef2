#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The zoo viewpoint's photo panel: what its buttons call. Only the objects the zoo view shows
// and hides are here so far.
class PhotoCapture : public engine::Behaviour {
 public:
  static inline engine::Ref<PhotoCapture> Instance;

  // The driving UI, hidden while the zoo view is open.
  std::vector<engine::Ref<engine::GameObject>> hideControlUI_Zoo;
  // The photo panel with its buttons.
  engine::Ref<engine::GameObject> showPhoto_Panel;

  void Awake() override;
};
