#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/NetworkReachability.h"

namespace engine {

// The platform values that an editor or a device would give, read from settings.json.
// Every key is optional; a missing file means all defaults. Keys and defaults:
//
//   "probeUrl"              text       "https://www.google.com" (the connectivity probe's page)
//   "storeListingPrefix"    text       "https://play.google.com/store/apps/details?id="
//   "privacyUrl"            text       "https://mirthwood.example/privacy"
//   "applicationIdentifier" text       "com.mirthwood.cockpitdrive"
//   "sdkKeys"               object     texts by name, e.g. {"attributionAppKey": "..."};
//                                      none by default, and never logged
//   "deviceMemoryMB"        whole > 0  6000
//   "screenWidth"           whole > 0  1080
//   "screenHeight"          whole > 0  1920
//   "networkReachability"   text       "wifi", "carrier" or "none"; "wifi"
//   "developmentBuild"      bool       false
//   "adsNetwork"            object     the ads stand-in's default face:
//     "fillDelaySeconds"    number >= 0       1.0  time until a requested ad fills
//     "fillRate"            number in [0, 1]  1.0  share of requests that fill (1: always)
//   "remoteConfigPath"      text       "remote_config.json" in the data dir
//   "analyticsOutboxPath"   text       "analytics_outbox.jsonl" in the data dir
//
// Relative paths are taken inside the data dir; comments are allowed in the file. A bad value
// gives one warning naming the file and the fault, and that value keeps its default; a file that
// is not JSON gives one warning and all defaults. Later layers read their own keys with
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
  // Reads <data dir>/settings.json. Answers whether a file was read.
  static bool Load();
  static bool Load(const std::filesystem::path& path);
  // For tests: the text of a settings file, and the name its warnings give.
  static void LoadFromText(std::string_view text, const std::string& sourceName);
  // Back to every default.
  static void Reset();

  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static double GetNumber(const std::string& key, double defaultValue = 0.0);
  static bool GetBool(const std::string& key, bool defaultValue = false);

  static constexpr const char* kFileName = "settings.json";
};

}  // namespace engine
