#pragma once

#include <cstdint>

namespace engine {

// The simulated phone screen, in pixels. Size comes from settings unless a test sets it.
class Screen {
 public:
  static int width();
  static int height();
  // Moves whenever what width() and height() read may have changed (a resolution set, a
  // reset, new settings), so a reader asked every frame can keep the size while it holds.
  static uint64_t sizeChanges();
  static void NoteSizeChanged();
  static void SetResolution(int width, int height);
  static float dpi();
  static void SetDpi(float dpi);

  // Seconds of no input before the screen dims, or one of the two values below.
  static int sleepTimeout();
  static void SetSleepTimeout(int timeout);
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  static void Reset();
};

}  // namespace engine
