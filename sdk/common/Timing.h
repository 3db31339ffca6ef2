#pragma once

namespace sdk {

// When a stand-in answers. Frames and seconds (real time) are counted by the stand-ins' own frame
// hook at the end of each frame, so an answer never arrives inside the call that asked for it.
// Held answers wait until the test pumps them; worker answers run on a worker thread, at once or
// once their wait is over.
struct Timing {
  enum class Wait { None, Frames, Seconds, Held };

  Wait wait = Wait::Frames;
  double amount = 1.0;
  bool onWorker = false;

  static Timing NextFrame() { return {Wait::Frames, 1.0, false}; }
  // At the end of the current frame (of the next one when asked between frames).
  static Timing ThisFrame() { return {Wait::Frames, 0.0, false}; }
  static Timing AfterFrames(int frames);
  static Timing AfterSeconds(double seconds);
  static Timing Held() { return {Wait::Held, 0.0, false}; }
  static Timing Worker() { return {Wait::None, 0.0, true}; }
  // The same wait, then handed to a worker thread.
  Timing OnWorker() const { return {wait, amount, true}; }
};

}  // namespace sdk
