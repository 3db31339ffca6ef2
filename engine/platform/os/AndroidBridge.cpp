/*
 * Keeps the state of one simulated phone in a function-local static, which the bridge's calls read
 * and change through device(). StartActivity judges an intent by the scripted failure and the list
 * of known actions, and logs the attempt whether or not it succeeds.
 */
#include "engine/platform/os/AndroidBridge.h"

#include <algorithm>
#include <array>

#include "engine/scene/FrameHooks.h"

namespace engine {
namespace {

constexpr int32_t kDefaultApiLevel = 33;

// The screens the simulated phone can open.
constexpr std::array<const char*, 6> kKnownActions = {
    "android.settings.SETTINGS",
    "android.settings.WIFI_SETTINGS",
    "android.settings.WIRELESS_SETTINGS",
    "android.settings.DATA_ROAMING_SETTINGS",
    "android.settings.APPLICATION_DETAILS_SETTINGS",
    "android.intent.action.VIEW"};

struct Device {
  int32_t apiLevel = kDefaultApiLevel;
  AndroidVibrator vibrator;
  std::vector<StartedActivity> started;
  std::string startFailure;
};

Device& device() {
  static Device d;
  // A static initializer runs once, so the hook is added once however often device() is called.
  // The handler calls device() itself, so it must not run until this initializer has finished.
  [[maybe_unused]] static const bool resetInstalled = [] {
    FrameHooks::AddResetHandler("engine.android", [] { AndroidBridge::Reset(); });
    return true;
  }();
  return d;
}

}  // namespace

int32_t AndroidBridge::apiLevel() {
  return device().apiLevel;
}
void AndroidBridge::SetApiLevel(int32_t level) {
  device().apiLevel = level;
}

AndroidVibrator& AndroidBridge::vibrator() {
  return device().vibrator;
}

AndroidResult AndroidBridge::StartActivity(const AndroidIntent& intent) {
  Device& d = device();
  StartedActivity record{intent, true, {}};
  const bool known = std::any_of(kKnownActions.begin(), kKnownActions.end(),
                                 [&](const char* a) { return intent.action == a; });
  // The scripted failure comes first, so it applies to known and unknown actions alike. Without
  // one, the action must match a listed text exactly, case included.
  if (!d.startFailure.empty()) {
    record.ok = false;
    record.message = d.startFailure;
  } else if (!known) {
    record.ok = false;
    record.message =
        "ActivityNotFoundException: No Activity found to handle Intent { act=" + intent.action +
        " }";
  }
  d.started.push_back(record);
  return record.ok ? AndroidResult::Ok() : AndroidResult::Fail(record.message);
}

// Refers to the live log: later starts add to it and Reset empties it, so copy it to keep a
// snapshot.
const std::vector<StartedActivity>& AndroidBridge::startedActivities() {
  return device().started;
}

void AndroidBridge::SetStartActivityFailure(std::string message) {
  device().startFailure = std::move(message);
}

void AndroidBridge::Reset() {
  Device& d = device();
  d.apiLevel = kDefaultApiLevel;
  // Reset in place, so references handed out by vibrator() stay valid.
  d.vibrator.Reset();
  d.started.clear();
  d.startFailure.clear();
}

}  // namespace engine
