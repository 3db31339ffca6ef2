/*
 * Turns a JSON file into one process-wide set of settings, with a default for whatever is absent
 * or wrong. A load goes through Read, which fetches the text, then LoadFromText, which parses it;
 * Parse checks each known key and collects faults, and Install swaps the result in under the lock.
 * Failed loads pass through Install too, with plain defaults, so nothing of an earlier load
 * survives. Readers take a copy of the checked settings, a lock-free copy of a few hot numbers, or
 * a raw value by its dotted key.
 */
#include "engine/platform/Settings.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SafeFile.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct State {
  std::mutex mutex;
  Settings current;
  // The object as it was read, with no range checks: a fillRate of 5 leaves the default in
  // current, yet GetNumber("adsNetwork.fillRate") gives 5.
  Json raw = Json::object();
  std::string source = Settings::kFileName;
  std::set<std::string> warned;
  // Copies of the numbers asked for many times a frame, written with `current` under the lock
  // and read without it.
  std::atomic<NetworkReachability> reachability{Settings().networkReachability};
  std::atomic<int> screenWidth{Settings().screenWidth};
  std::atomic<int> screenHeight{Settings().screenHeight};
};

State& state() {
  static State s;
  return s;
}

// One settings file being read: its name, for the warnings, and the faults found so far.
struct Reading {
  // Held by reference, so the name must outlive the Reading.
  const std::string& source;
  std::vector<std::string> faults;

  void Fault(const std::string& key, const std::string& rule, const std::string& fallback) {
    faults.push_back(source + ": " + key + " must be " + rule + "; " + fallback);
  }
};

// Null means the key is absent, which the readers below pass over in silence. A key written as
// JSON null is found, and then fails their type checks as a fault.
const Json* Member(const Json& object, const std::string& key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

void ReadText(Reading& r, const Json& object, const std::string& prefix, const std::string& key,
              std::string& field) {
  const Json* value = Member(object, key);
  if (!value) return;
  if (value->is_string()) {
    field = value->get<std::string>();
    return;
  }
  r.Fault(prefix + key, "a text", "using the default \"" + field + "\"");
}

void ReadWhole(Reading& r, const Json& object, const std::string& key, int low, int high,
               int& field) {
  const Json* value = Member(object, key);
  if (!value) return;
  // Anything but a number becomes NaN, which fails every comparison and so lands in the fault
  // below. The range is tested before the cast, so the value fits an int; 1080.0 passes as 1080,
  // while 1080.5 differs from its floor and is refused.
  double number = value->is_number() ? value->get<double>() : std::nan("");
  if (number >= low && number <= high && std::floor(number) == number) {
    field = static_cast<int>(number);
    return;
  }
  r.Fault(key, "a whole number from " + std::to_string(low) + " to " + std::to_string(high),
          "using the default " + std::to_string(field));
}

void ReadNumber(Reading& r, const Json& object, const std::string& prefix, const std::string& key,
                double low, double high, const std::string& rule, double& field) {
  const Json* value = Member(object, key);
  if (!value) return;
  double number = value->is_number() ? value->get<double>() : std::nan("");
  if (number >= low && number <= high) {
    field = number;
    return;
  }
  // Dumped as JSON, the default prints in short form, 0.5 rather than the 0.500000 of
  // std::to_string.
  Json fallback = field;
  r.Fault(prefix + key, rule, "using the default " + fallback.dump());
}

void ReadBool(Reading& r, const Json& object, const std::string& key, bool& field) {
  const Json* value = Member(object, key);
  if (!value) return;
  if (value->is_boolean()) {
    field = value->get<bool>();
    return;
  }
  r.Fault(key, "true or false", std::string("using the default ") + (field ? "true" : "false"));
}

void ReadReachability(Reading& r, const Json& object, NetworkReachability& field) {
  const Json* value = Member(object, "networkReachability");
  if (!value) return;
  // A value that is not a text becomes an empty one and takes the last branch. The match is exact,
  // so "WiFi" is a fault too, and the field keeps what it had.
  const std::string text = value->is_string() ? value->get<std::string>() : "";
  if (text == "wifi") {
    field = NetworkReachability::ReachableViaLocalAreaNetwork;
  } else if (text == "carrier") {
    field = NetworkReachability::ReachableViaCarrierDataNetwork;
  } else if (text == "none") {
    field = NetworkReachability::NotReachable;
  } else {
    r.Fault("networkReachability", "\"wifi\", \"carrier\" or \"none\"",
            "using the default \"wifi\"");
  }
}

// Key values are secrets: the warnings name the key, never the value.
void ReadSdkKeys(Reading& r, const Json& object, std::map<std::string, std::string>& keys) {
  const Json* value = Member(object, "sdkKeys");
  if (!value) return;
  if (!value->is_object()) {
    r.Fault("sdkKeys", "an object of texts", "no keys are set");
    return;
  }
  // Entries are judged one by one: a bad one is reported and skipped, the others are still set.
  for (const auto& [name, key] : value->items()) {
    if (key.is_string()) {
      keys[name] = key.get<std::string>();
    } else {
      r.Fault("sdkKeys." + name, "a text", "that key is not set");
    }
  }
}

void ReadAdsNetwork(Reading& r, const Json& object, Settings::AdsNetwork& ads) {
  const Json* value = Member(object, "adsNetwork");
  if (!value) return;
  if (!value->is_object()) {
    r.Fault("adsNetwork", "an object", "using its defaults");
    return;
  }
  ReadNumber(r, *value, "adsNetwork.", "fillDelaySeconds", 0.0, Settings::kMaxFillDelaySeconds,
             "a number of seconds from 0 to 3600", ads.fillDelaySeconds);
  ReadNumber(r, *value, "adsNetwork.", "fillRate", 0.0, 1.0, "a number from 0 to 1", ads.fillRate);
}

Settings Parse(Reading& r, const Json& root) {
  // Starts from the defaults, and each reader writes its field only when the value passes. That is
  // why the readers can quote the field itself as the default in their warnings.
  Settings s;
  ReadText(r, root, "", "probeUrl", s.probeUrl);
  ReadText(r, root, "", "storeListingPrefix", s.storeListingPrefix);
  ReadText(r, root, "", "privacyUrl", s.privacyUrl);
  ReadText(r, root, "", "applicationIdentifier", s.applicationIdentifier);
  ReadSdkKeys(r, root, s.sdkKeys);
  ReadWhole(r, root, "deviceMemoryMB", Settings::kMinMemoryMB, Settings::kMaxMemoryMB,
            s.deviceMemoryMB);
  ReadWhole(r, root, "screenWidth", Settings::kMinScreenSide, Settings::kMaxScreenSide,
            s.screenWidth);
  ReadWhole(r, root, "screenHeight", Settings::kMinScreenSide, Settings::kMaxScreenSide,
            s.screenHeight);
  ReadReachability(r, root, s.networkReachability);
  ReadBool(r, root, "developmentBuild", s.developmentBuild);
  ReadAdsNetwork(r, root, s.adsNetwork);
  ReadText(r, root, "", "remoteConfigPath", s.remoteConfigPath);
  ReadText(r, root, "", "analyticsOutboxPath", s.analyticsOutboxPath);
  return s;
}

// The parser's own words, less the text it last read: that may be part of a secret.
std::string ParseFault(const Json::exception& error) {
  std::string what = error.what();
  std::size_t start = what.find("] ");
  what = start == std::string::npos ? what : what.substr(start + 2);
  std::size_t read = what.find("; last read:");
  if (read != std::string::npos) what.resize(read);
  return what;
}

// The one place where the state is replaced. The settings, their atomic copies, the raw object and
// its name change under one lock, so they belong to the same load. Clearing the warned keys lets a
// new source be warned about afresh. A size set through Screen::SetResolution is not touched and
// still wins.
void Install(Settings settings, Json raw, const std::string& source) {
  {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.current = std::move(settings);
    s.reachability.store(s.current.networkReachability, std::memory_order_release);
    s.screenWidth.store(s.current.screenWidth, std::memory_order_release);
    s.screenHeight.store(s.current.screenHeight, std::memory_order_release);
    s.raw = std::move(raw);
    s.source = source;
    s.warned.clear();
  }
  // The screen's size falls back on these.
  Screen::NoteSizeChanged();
}

std::filesystem::path InDataDir(const std::string& path, const char* fallback) {
  // An empty path takes the fallback name. A relative one such as "logs/a.json" lands under the
  // data dir, and an absolute one is used as it stands.
  std::filesystem::path file(path.empty() ? fallback : path);
  return file.is_absolute() ? file : Paths::DataDir() / file;
}

// The raw value under a dotted key such as "adsNetwork.fillRate".
const Json* Find(const Json& root, const std::string& key) {
  // For "adsNetwork.fillRate" the first dot is at 10, so the first step looks up "adsNetwork" and
  // start becomes 11; no dot follows, so substr runs to the end and "fillRate" is returned. A step
  // into something that is not an object gives null. The pointer leads into root, so GetRaw uses
  // it only under the lock. A member whose own name holds a dot cannot be reached this way.
  const Json* node = &root;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = key.find('.', start);
    if (!node->is_object()) return nullptr;
    node = Member(*node, key.substr(start, dot - start));
    if (!node || dot == std::string::npos) return node;
    start = dot + 1;
  }
}

template <typename T, typename Test>
T GetRaw(const std::string& key, T defaultValue, Test matches, const char* rule) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const Json* value = Find(s.raw, key);
  if (!value) return defaultValue;
  // The type is tested first because get throws on a value of another type.
  if (matches(*value)) return value->get<T>();
  // The insert succeeds only the first time, so a getter called every frame warns once per key
  // until the next Install.
  if (s.warned.insert(key).second) {
    Debug::LogWarning(s.source + ": " + key + " must be " + rule + "; using the default");
  }
  return defaultValue;
}

// Only a small regular file is read, so a FIFO, a device or a runaway file cannot hang the start.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

std::string ReadFault(const SafeRead& file) {
  switch (file.status) {
    case SafeReadStatus::Missing:
      return "does not exist";
    case SafeReadStatus::NotRegular:
      return "is " + file.fault + ", not a regular file";
    case SafeReadStatus::TooLarge:
      return "is " + file.fault;
    case SafeReadStatus::Ok:
    case SafeReadStatus::Unreadable:
      break;
  }
  return "cannot be read: " + file.fault;
}

}  // namespace

std::string Settings::SdkKey(const std::string& name) const {
  auto it = sdkKeys.find(name);
  // An unknown name and a key set to an empty text look the same to the caller.
  return it == sdkKeys.end() ? std::string() : it->second;
}

std::filesystem::path Settings::RemoteConfigFile() const {
  return InDataDir(remoteConfigPath, "remote_config.json");
}

std::filesystem::path Settings::AnalyticsOutboxFile() const {
  return InDataDir(analyticsOutboxPath, "analytics_outbox.jsonl");
}

Settings Settings::Current() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // A copy, so what the caller holds does not change when another thread loads new settings.
  return s.current;
}

NetworkReachability Settings::CurrentNetworkReachability() {
  return state().reachability.load(std::memory_order_acquire);
}

int Settings::CurrentScreenWidth() {
  return state().screenWidth.load(std::memory_order_acquire);
}

int Settings::CurrentScreenHeight() {
  return state().screenHeight.load(std::memory_order_acquire);
}

bool Settings::Load() {
  return Read(Paths::DataFile(kFileName), Missing::Silent);
}

bool Settings::Load(const std::filesystem::path& path) {
  return Read(path, Missing::Warn);
}

// True means the file was read, not that its contents were good: text that is not valid JSON still
// returns true, with defaults installed and a warning logged. A missing file also installs
// defaults, and it is warned about only when the caller named the path.
bool Settings::Read(const std::filesystem::path& path, Missing missing) {
  const std::string source = path.string();
  const SafeRead file = SafeFile::Read(path, kMaxFileBytes);
  if (file.status != SafeReadStatus::Ok) {
    Install(Settings(), Json::object(), source);
    if (file.status != SafeReadStatus::Missing || missing == Missing::Warn)
      Debug::LogWarning(source + ": " + ReadFault(file) + "; using defaults");
    return false;
  }
  LoadFromText(file.text, source);
  return true;
}

void Settings::LoadFromText(std::string_view text, const std::string& sourceName) {
  Json root;
  try {
    // The last two arguments make the parser throw on bad input and skip comments in the file.
    root = Json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const Json::exception& error) {
    Install(Settings(), Json::object(), sourceName);
    Debug::LogWarning(sourceName + ": not valid JSON (" + ParseFault(error) + "); using defaults");
    return;
  }
  if (!root.is_object()) {
    Install(Settings(), Json::object(), sourceName);
    Debug::LogWarning(sourceName + ": must hold one JSON object; using defaults");
    return;
  }
  Reading reading{sourceName, {}};
  Settings settings = Parse(reading, root);
  // Parse has to run before this line, which moves root away. The faults are logged after it,
  // outside the lock and with the new settings already in force.
  Install(std::move(settings), std::move(root), sourceName);
  for (const std::string& fault : reading.faults) Debug::LogWarning(fault);
}

void Settings::Reset() {
  Install(Settings(), Json::object(), kFileName);
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
  return GetRaw<std::string>(
      key, defaultValue, [](const Json& v) { return v.is_string(); }, "a text");
}

double Settings::GetNumber(const std::string& key, double defaultValue) {
  return GetRaw<double>(
      key, defaultValue, [](const Json& v) { return v.is_number(); }, "a number");
}

bool Settings::GetBool(const std::string& key, bool defaultValue) {
  return GetRaw<bool>(
      key, defaultValue, [](const Json& v) { return v.is_boolean(); }, "true or false");
}

}  // namespace engine
