#include "content/levels/ActivityLevels.h"
#include "content/levels/LevelScene.h"

namespace content {

// A plain drive until the activity is authored.
void BuildFireTruckLevel() {
  BuildRoadLevel(5);
}

}  // namespace content
