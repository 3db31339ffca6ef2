/*
 * Counts launches, reports device and connectivity events, and decides when ads may appear. Start
 * does the one-time reporting and then launches two coroutines, one watching for the first
 * connectivity change and one showing the banner. The ad switches and level lists come from remote
 * configuration through the small Remote helpers, which fall back to 0, false or an empty string
 * without a FirebaseManager. InterstitialTimerAdShouldShow is the shared flag that the cool-down
 * clears and later sets again.
 */
#include "game/Scripts/Session.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "game/AdMob/AdManager.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Firebase/FirebaseManager.h"

namespace {

using CorvaneAssets::AdMob::AdManager;
using CorvaneAssets::Firebase::FirebaseManager;
using CorvaneAssets::Networking::ConnectionDetector;

constexpr const char* kSessionKey = "Session";
constexpr float kWatcherDelay = 10.0f;

FirebaseManager* Analytics() {
  if (!FirebaseManager::Main)
    engine::Debug::LogWarning("Session: no FirebaseManager, remote switches read as off");
  return FirebaseManager::Main.get();
}

int64_t RemoteLong(const std::string& key) {
  FirebaseManager* analytics = Analytics();
  return analytics ? analytics->GetLong(key) : 0;
}

std::string RemoteString(const std::string& key) {
  FirebaseManager* analytics = Analytics();
  return analytics ? analytics->GetString(key) : std::string();
}

bool RemoteBool(const std::string& key) {
  FirebaseManager* analytics = Analytics();
  return analytics && analytics->GetBool(key);
}

void LogEvent(const std::string& eventName) {
  if (FirebaseManager* analytics = Analytics()) analytics->LogEvent(eventName);
}

// Gives a view into the caller's text, not a copy, so that text must outlive the result. Text made
// of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The entries of a comma-separated list, empty ones kept.
std::vector<std::string_view> Split(std::string_view text) {
  // "3,,7" gives "3", "" and "7". Empty text still gives one empty entry, which ReadEntry then
  // rejects.
  std::vector<std::string_view> entries;
  for (;;) {
    const auto comma = text.find(',');
    entries.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return entries;
    text.remove_prefix(comma + 1);
  }
}

// The entry as a decimal whole number; false, with a warning, when it is not one.
bool ReadEntry(std::string_view entry, int64_t& value) {
  const std::string_view trimmed = Trim(entry);
  const char* end = trimmed.data() + trimmed.size();
  const auto [at, error] = std::from_chars(trimmed.data(), end, value);
  // All three checks are needed: blank entries, numbers too large for 64 bits, and trailing
  // characters are refused. "7a" parses as 7 but stops before the end, so it is not taken for
  // level 7.
  if (!trimmed.empty() && error == std::errc() && at == end) return true;
  engine::Debug::LogWarning("Session: skipping list entry \"" + std::string(entry) +
                            "\", not a whole number");
  return false;
}

const char* MemoryTier(int32_t ram) {
  struct Tier {
    int32_t below;
    const char* event;
  };
  static constexpr Tier kTiers[] = {
      {1300, "device_memory_1gb"},   {1700, "device_memory_1_5gb"}, {2200, "device_memory_2gb"},
      {2700, "device_memory_2_5gb"}, {3200, "device_memory_3gb"},   {3700, "device_memory_3_5gb"},
      {4200, "device_memory_4gb"},   {6200, "device_memory_6gb"},   {8200, "device_memory_8gb"}};
  // The first bound above `ram` wins, so the table must stay in ascending order: 3800 passes 3700
  // and stops at 4200, giving device_memory_4gb.
  for (const Tier& tier : kTiers)
    if (ram < tier.below) return tier.event;
  // Reached from 8200 upwards: 8200 to 12299 reports 12gb, and 12300 or more reports 16gb.
  return ram > 12299 ? "device_memory_16gb" : "device_memory_12gb";
}

}  // namespace

int64_t Session::LevelWinAdExclude() const {
  return RemoteLong("LevelWinAdExclude");
}

int64_t Session::LevelFailAdExclude() const {
  return RemoteLong("LevelFailAdExclude");
}

int64_t Session::RestartBTN_AdOnLevel() const {
  return RemoteLong("RestartBTN_AdOnLevel");
}

int64_t Session::UnlockChallengeMode() const {
  return RemoteLong("UnlockChallengeMode");
}

int64_t Session::AppOpenShow_ClassicLevel() const {
  return RemoteLong("AppOpenShow_ClassicLevel");
}

// The remote key is "InterstitialTimer", which differs from the method's name; the value is used
// as seconds by the cool-down.
int64_t Session::InterstitialTime() const {
  return RemoteLong("InterstitialTimer");
}

int64_t Session::SplashAdSessionExclude() const {
  return RemoteLong("SplashAdSessionExclude");
}

bool Session::Restart_AdOn() const {
  return RemoteBool("Restart_AdOn");
}

bool Session::StoreBackAd() const {
  return RemoteBool("StoreBackAd");
}

bool Session::SettingBackAd() const {
  return RemoteBool("SettingBackAd");
}

bool Session::InteriorBackAd() const {
  return RemoteBool("InteriorBackAd");
}

bool Session::Level_5_CutSceneAd() const {
  return RemoteBool("Level_5_CutSceneAd");
}

bool Session::AppOpenAd_On() const {
  return RemoteBool("AppOpenAd_On");
}

bool Session::InterstitialAdTimerOn() const {
  return RemoteBool("InterstitialAdTimerOn");
}

bool Session::SplashSceneAd() const {
  return RemoteBool("SplashSceneAd");
}

void Session::Awake() {
  if (!Instance) Instance = this;
}

void Session::Start() {
  // Must be read before DeviceEvents, which derives two events from it: 3600 gives
  // device_memory_3_5gb and device_ram_high.
  ram = engine::SystemInfo::systemMemorySize();
  DeviceEvents();
  engine::PlayerPrefs::SetInt(kSessionKey, engine::PlayerPrefs::GetInt(kSessionKey, 0) + 1);
  session = engine::PlayerPrefs::GetInt(kSessionKey, 0);
  // The first launch turns the default 0 into 1, so this event belongs to that launch alone as
  // long as the preferences are kept.
  if (session == 1) LogEvent("first_open_lifetime");
  StartCoroutine(StartEvent());
  StartCoroutine(ShowBanner());
}

void Session::DeviceEvents() {
  LogEvent(MemoryTier(ram));
  LogEvent("device_screen_resolution_" + std::to_string(engine::Screen::width()) + "x" +
           std::to_string(engine::Screen::height()));
  LogEvent(ram >= 3500 ? "device_ram_high" : "device_ram_low");
}

engine::Routine Session::StartEvent() {
  co_await engine::WaitForSeconds(kWatcherDelay);
  if (!ConnectionDetector::Main) {
    engine::Debug::LogWarning("Session: no ConnectionDetector, no connectivity watch", this);
    co_return;
  }
  // Only the first change after start-up is reported.
  const engine::Ref<ConnectionDetector> detector = ConnectionDetector::Main;
  // The first pass notes how the game started and waits for a change; the second reports it. By
  // then internetOff is true whichever way it began, so the current state alone picks the event:
  // online now means it started offline, and offline now means it started online.
  for (int count = 0; count <= 1 && detector;) {
    const bool online = detector->Available();
    if (online && internetOff) LogEvent("Started_Offline_Went_Online");
    if (!online && internetOff) LogEvent("Started_Online_Went_Offline");
    ++count;
    if (online) {
      co_await detector->WaitForDisconnection;
      internetOff = !internetOff;
    } else if (internetOff) {
      co_await detector->WaitForConnection;
      internetOff = false;
    } else {
      internetOff = true;
      co_await detector->WaitForConnection;
    }
  }
}

engine::Routine Session::ShowBanner() {
  for (;;) {
    co_await tenSecondWait;
    // Looked up again on every round, so a manager that appears later is still used; the flag
    // below keeps the warning to one.
    AdManager* toolkit = AdManager::Main.get();
    if (!toolkit) {
      if (!warnedNoToolkit_)
        engine::Debug::LogWarning("Session: no AdManager, no banner to show", this);
      warnedNoToolkit_ = true;
      continue;
    }
    if (toolkit->IsBannerAvailable(0)) toolkit->ToggleBannerAd(0, true);
  }
}

void Session::InterstitialTimerAdStart() {
  if (!InterstitialAdTimerOn()) {
    InterstitialTimerAdShouldShow = true;
    return;
  }
  InterstitialTimerAdShouldShow = false;
  // An older cool-down left running would set the flag too early: with 30 s restarted after 20 s,
  // ads would return at 30 s instead of 50 s.
  StopCoroutine(InterstialAdRoutine);
  InterstialAdRoutine = StartCoroutine(GameplayAdTimerCheckRoutine());
  // A cool-down that cannot run must not hold the panel ads back for good.
  if (InterstialAdRoutine.empty()) InterstitialTimerAdShouldShow = true;
}

engine::Routine Session::GameplayAdTimerCheckRoutine() {
  // The length is read once as the cool-down begins, so a remote change counts from the next one.
  co_await engine::WaitForSeconds(static_cast<float>(InterstitialTime()));
  InterstitialTimerAdShouldShow = true;
}

bool Session::ExcludeLevel(const std::string& excludeName, const std::string& prefsName,
                           bool Incremented) {
  const std::string list(Trim(RemoteString(excludeName)));
  engine::Debug::Log("LevelExclude: " + list, this);
  for (std::string_view entry : Split(list)) {
    // Read anew for each entry, so the decrement starts from the stored level and does not add up.
    // With 6 stored, Incremented set and the list "3,5", the second entry matches 5.
    int32_t level = engine::PlayerPrefs::GetInt(prefsName, 0);
    if (Incremented) {
      --level;
      engine::Debug::Log("Level No Check: " + std::string(entry), this);
    }
    int64_t value = 0;
    if (ReadEntry(entry, value) && value == level) return true;
  }
  return false;
}

// Matches exact counts, not a threshold: the list "2,4" is true for 2 and 4 failures but false for
// 3.
bool Session::LevelFailCount(const std::string& excludeName, int32_t failCount) {
  const std::string list(Trim(RemoteString(excludeName)));
  engine::Debug::Log("Level Fail Count: " + list, this);
  for (std::string_view entry : Split(list)) {
    int64_t value = 0;
    if (ReadEntry(entry, value) && value == failCount) return true;
  }
  return false;
}
