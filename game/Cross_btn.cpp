#include "game/Cross_btn.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

constexpr const char* kActivate = "activebtn";

}  // namespace

void Cross_btn::OnEnable() {
  SetUsable(false);
  Invoke(
      kActivate, [this] { activebtn(); }, kDelay);
}

// An invoke goes on while its object is hidden; one left from an earlier showing would make
// the next showing usable too soon, so each showing waits its whole delay.
void Cross_btn::OnDisable() {
  CancelInvoke(kActivate);
}

void Cross_btn::activebtn() {
  SetUsable(true);
  CancelInvoke(kActivate);
}

void Cross_btn::SetUsable(bool usable) {
  auto* image = GetComponent<engine::Image>();
  auto* button = GetComponent<engine::Button>();
  if (!image || !button) engine::Debug::LogWarning("Cross_btn: needs an image and a button", this);
  if (image) image->SetEnabled(usable);
  if (button) button->SetInteractable(usable);
}
