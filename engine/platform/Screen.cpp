/*
 * Answers the simulated screen's size, density and sleep timeout from one state shared by all
 * threads. A size that was set is held in atomics and wins over the settings while it is above
 * zero; the density and the timeout sit behind the mutex. SetResolution and Reset move a counter
 * after their writes, which tells readers to ask for the size again.
 */
#include "engine/platform/Screen.h"

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  // Read without the lock, as they are asked for many times a frame.
  std::atomic<int> width{0};  // 0: the settings decide
  std::atomic<int> height{0};
  float dpi = 420.0f;
  int sleepTimeout = Screen::kSystemSetting;
};

State& state() {
  static State s;
  return s;
}

// Starts at 1, so a reader whose kept count begins at 0 finds a change on its first ask.
std::atomic<uint64_t> sizeChangeCount{1};

// Every plain fact is read and written under the state's lock: workers read them too.
template <class T>
T Read(T State::*field) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.*field;
}

template <class T, class U>
void Write(T State::*field, U value) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.*field = std::move(value);
}

}  // namespace

int Screen::width() {
  const int set = state().width.load(std::memory_order_acquire);
  return set > 0 ? set : Settings::CurrentScreenWidth();
}

int Screen::height() {
  const int set = state().height.load(std::memory_order_acquire);
  return set > 0 ? set : Settings::CurrentScreenHeight();
}

uint64_t Screen::sizeChanges() {
  return sizeChangeCount.load(std::memory_order_acquire);
}

void Screen::NoteSizeChanged() {
  sizeChangeCount.fetch_add(1, std::memory_order_release);
}

void Screen::SetResolution(int width, int height) {
  if (width <= 0 || height <= 0) {
    Debug::LogWarning("Screen: resolution " + std::to_string(width) + "x" + std::to_string(height) +
                      " is not a screen; ignored");
    return;
  }
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.width = width;
    s.height = height;
  }
  // The count moves after both stores, with release order, so a reader that acquires the new count
  // also sees the new width and height.
  NoteSizeChanged();
}

float Screen::dpi() {
  return Read(&State::dpi);
}

void Screen::SetDpi(float dpi) {
  Write(&State::dpi, dpi);
}

int Screen::sleepTimeout() {
  return Read(&State::sleepTimeout);
}

void Screen::SetSleepTimeout(int timeout) {
  Write(&State::sleepTimeout, timeout);
}

void Screen::Reset() {
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Zero hands the size back to the settings: after a set width of 1080, width() gives
    // CurrentScreenWidth() again.
    s.width = 0;
    s.height = 0;
    s.dpi = 420.0f;
    s.sleepTimeout = kSystemSetting;
  }
  NoteSizeChanged();
}

}  // namespace engine
