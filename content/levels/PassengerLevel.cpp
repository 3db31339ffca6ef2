#include "content/levels/ActivityLevels.h"
#include "content/levels/LevelScene.h"

namespace content {

// A plain drive until the activity is authored.
void BuildPassengerLevel() {
  BuildRoadLevel(1);
}

}  // namespace content
