#include "game/Scripts/PhotoCapture.h"

void PhotoCapture::Awake() {
  if (!Instance) Instance = this;
}
