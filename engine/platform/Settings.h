#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/NetworkReachability.h"

namespace engine {

// The platform values that an editor or a device would give, read from settings.json. Every key
// is optional and has a default; docs/settings.md lists each key with its default, its range and
// what it sets, and docs/settings.example.json holds them all.
//
// Only a regular file of at most 1 MiB is read. Relative paths are taken inside the data dir;
// comments are allowed in the file. A bad or out-of-range value gives one warning naming the file
// and the fault, and that value keeps its default; a file that is not JSON, or cannot be read,
// gives one warning and all defaults. Later layers read their own keys with
// GetString/GetNumber/GetBool, whose keys may name nested values with dots ("vehicle.maxSpeed").
struct Settings {
  struct AdsNetwork {
    double fillDelaySeconds = 1.0;
    double fillRate = 1.0;
  };

  std::string probeUrl = "https://www.google.com";
  std::string storeListingPrefix = "https://play.google.com/store/apps/details?id=";
  std::string privacyUrl = "https://mirthwood.example/privacy";
  std::string applicationIdentifier = "com.mirthwood.cockpitdrive";
  std::map<std::string, std::string> sdkKeys;
  int deviceMemoryMB = 6000;
  int screenWidth = 1080;
  int screenHeight = 1920;
  NetworkReachability networkReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool developmentBuild = false;
  AdsNetwork adsNetwork;
  std::string remoteConfigPath = "remote_config.json";
  std::string analyticsOutboxPath = "analytics_outbox.jsonl";

  // The key of that name, empty when none is set.
  std::string SdkKey(const std::string& name) const;
  std::filesystem::path RemoteConfigFile() const;
  std::filesystem::path AnalyticsOutboxFile() const;

  // A copy of the settings in force (safe from any thread).
  static Settings Current();
  // The network the settings give the device, without copying the rest (polled every frame).
  static NetworkReachability CurrentNetworkReachability();
  // The screen size the settings give, without copying the rest (asked many times a frame).
  static int CurrentScreenWidth();
  static int CurrentScreenHeight();
  // Reads <data dir>/settings.json; none there is all defaults, without a word. Answers whether
  // a file was read.
  static bool Load();
  // Reads the file named, which the player asked for: a missing one is warned about too.
  static bool Load(const std::filesystem::path& path);
  // For tests: the text of a settings file, and the name its warnings give.
  static void LoadFromText(std::string_view text, const std::string& sourceName);
  // Back to every default.
  static void Reset();

  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static double GetNumber(const std::string& key, double defaultValue = 0.0);
  static bool GetBool(const std::string& key, bool defaultValue = false);

  static constexpr const char* kFileName = "settings.json";

  // Beyond these a value is a typing slip, not a phone: it keeps its default.
  static constexpr int kMinScreenSide = 120;
  static constexpr int kMaxScreenSide = 16384;
  static constexpr int kMinMemoryMB = 128;
  static constexpr int kMaxMemoryMB = 1 << 20;
  static constexpr double kMaxFillDelaySeconds = 3600.0;

 private:
  enum class Missing { Silent, Warn };
  static bool Read(const std::filesystem::path& path, Missing missing);
};

}  // namespace engine
