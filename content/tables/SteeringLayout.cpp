/*
 * Holds the fixed wheel and gear button layout of the five main levels.
 */
#include "content/tables/SteeringLayout.h"

namespace content {

// The three lists run in parallel, so a new level needs a row in each. Level 3 reads index 2:
// wheel at (70, -20), scale 0.9, gear button at (390, -105).
SteeringLayout MainLevelSteeringLayout() {
  return {
      .steeringPos = {{60.0f, -10.0f, 0.0f},
                      {56.0f, -12.0f, 0.0f},
                      {70.0f, -20.0f, 0.0f},
                      {64.0f, -16.0f, 0.0f},
                      {62.0f, -14.0f, 0.0f}},
      .steeringScale = {{1.0f, 1.0f, 1.0f},
                        {0.95f, 0.95f, 0.95f},
                        {0.9f, 0.9f, 0.9f},
                        {0.95f, 0.95f, 0.95f},
                        {0.95f, 0.95f, 0.95f}},
      .switchGearPos = {{380.0f, -95.0f, 0.0f},
                        {385.0f, -99.0f, 0.0f},
                        {390.0f, -105.0f, 0.0f},
                        {388.0f, -102.0f, 0.0f},
                        {386.0f, -100.0f, 0.0f}},
  };
}

}  // namespace content
