/*
 * Checks a label's font size; a refused size leaves the earlier one in place.
 */
#include "engine/ui/Text.h"

#include <string>

#include "engine/platform/Debug.h"

namespace engine {

void Text::SetFontSize(int size) {
  if (size < 1) {
    Debug::LogWarning("Text: font size " + std::to_string(size) + " refused", this);
    return;
  }
  fontSize_ = size;
}

}  // namespace engine
