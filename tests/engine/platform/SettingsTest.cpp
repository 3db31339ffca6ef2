/*
 * Tests how the process-wide Settings are loaded from JSON, and how Paths picks the data
 * directory. A case writes a file or passes text, loads it, then compares Settings::Current() and
 * the logged warnings with what it expects. The rule throughout is that a bad value costs only
 * itself and a bad file costs only the file: defaults stand in, and the log says why. Settings,
 * paths and log lines are shared by the process, so the fixture resets them around each test.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "engine/testing/LogLines.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing::Warnings;

// Lets the tests look for the part of a message that matters without fixing its whole wording.
bool Mentions(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "cockpit-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / Settings::kFileName;
    // Points the data directory at the test's own, so that neither a real settings file nor real
    // output files come into play.
    Paths::SetDataDir(dir);
    Settings::Reset();
    Debug::SetLogEnabled(true);
    Debug::ClearLines();
  }
  void TearDown() override {
    Settings::Reset();
    Paths::ResetDataDir();
    fs::remove_all(dir);
  }
  void Write(const std::string& text) { std::ofstream(file) << text; }

  fs::path dir;
  fs::path file;
};

// Loading without a path treats a missing file as normal: false, but no warning. A path given by
// name that does not exist does get one, as a later test shows.
TEST_F(SettingsTest, AMissingFileIsAllDefaultsAndSilent) {
  EXPECT_FALSE(Settings::Load());
  Settings s = Settings::Current();
  EXPECT_EQ(s.probeUrl, "https://www.google.com");
  EXPECT_EQ(s.storeListingPrefix, "https://play.google.com/store/apps/details?id=");
  EXPECT_EQ(s.applicationIdentifier, "com.mirthwood.cockpitdrive");
  EXPECT_TRUE(s.sdkKeys.empty());
  EXPECT_EQ(s.SdkKey("attributionAppKey"), "");
  EXPECT_EQ(s.deviceMemoryMB, 6000);
  EXPECT_EQ(s.screenWidth, 1080);
  EXPECT_EQ(s.screenHeight, 1920);
  EXPECT_EQ(s.networkReachability, NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_FALSE(s.developmentBuild);
  EXPECT_EQ(s.adsNetwork.fillDelaySeconds, 1.0);
  EXPECT_EQ(s.adsNetwork.fillRate, 1.0);
  // With no path configured, these files are placed in the data directory under fixed names.
  EXPECT_EQ(s.RemoteConfigFile(), dir / "remote_config.json");
  EXPECT_EQ(s.AnalyticsOutboxFile(), dir / "analytics_outbox.jsonl");
  EXPECT_EQ(Settings::GetNumber("anything.at.all", 2.5), 2.5);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(SettingsTest, AGoodFileSetsEveryValue) {
  Write(R"({
    // comments are fine in here
    "probeUrl": "http://127.0.0.1:8123/ok",
    "storeListingPrefix": "https://store.example/app?id=",
    "privacyUrl": "https://mirthwood.example/p",
    "applicationIdentifier": "com.example.drive",
    "sdkKeys": {"attributionAppKey": "k-1", "gameAnalyticsSecret": "k-2"},
    "deviceMemoryMB": 3000,
    "screenWidth": 720,
    "screenHeight": 1280.0,
    "networkReachability": "carrier",
    "developmentBuild": true,
    "adsNetwork": {"fillDelaySeconds": 0, "fillRate": 0.25},
    "remoteConfigPath": "/srv/remote.json",
    "analyticsOutboxPath": "out/events.jsonl",
    "vehicle": {"maxSpeed": 42.5, "name": "jeep", "horn": false}
  })");
  EXPECT_TRUE(Settings::Load(file));
  Settings s = Settings::Current();
  EXPECT_EQ(s.probeUrl, "http://127.0.0.1:8123/ok");
  EXPECT_EQ(s.storeListingPrefix, "https://store.example/app?id=");
  EXPECT_EQ(s.privacyUrl, "https://mirthwood.example/p");
  EXPECT_EQ(s.applicationIdentifier, "com.example.drive");
  EXPECT_EQ(s.SdkKey("attributionAppKey"), "k-1");
  EXPECT_EQ(s.SdkKey("gameAnalyticsSecret"), "k-2");
  EXPECT_EQ(s.deviceMemoryMB, 3000);
  EXPECT_EQ(s.screenWidth, 720);
  // The file says 1280.0; a number written with a decimal point is accepted as long as it is
  // whole.
  EXPECT_EQ(s.screenHeight, 1280);
  EXPECT_EQ(s.networkReachability, NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_TRUE(s.developmentBuild);
  EXPECT_EQ(s.adsNetwork.fillDelaySeconds, 0.0);
  EXPECT_EQ(s.adsNetwork.fillRate, 0.25);
  // An absolute path is used as given, while the relative one on the next line is joined to the
  // data directory.
  EXPECT_EQ(s.RemoteConfigFile(), fs::path("/srv/remote.json"));
  EXPECT_EQ(s.AnalyticsOutboxFile(), dir / "out/events.jsonl");
  EXPECT_EQ(Settings::GetNumber("vehicle.maxSpeed"), 42.5);
  EXPECT_EQ(Settings::GetString("vehicle.name"), "jeep");
  EXPECT_FALSE(Settings::GetBool("vehicle.horn", true));
  // vehicle.name is a text and has nothing beneath it, so the lookup counts as a missing key: the
  // default comes back, and no warning is logged.
  EXPECT_EQ(Settings::GetNumber("vehicle.name.deeper", 7.0), 7.0);
  EXPECT_TRUE(Warnings().empty());

  // A later layer's key of the wrong type: its default, and one warning however often it is read.
  EXPECT_EQ(Settings::GetNumber("vehicle.name", 3.0), 3.0);
  EXPECT_EQ(Settings::GetNumber("vehicle.name", 3.0), 3.0);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_TRUE(Mentions(Warnings()[0], "vehicle.name must be a number"));
}

TEST_F(SettingsTest, AFileThatIsNotJsonGivesOneWarningAndDefaults) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // Each text fails in its own way: a value missing on the third line, an object cut off before
  // its brace, valid JSON that is not an object, and no content. The fault is the piece of the
  // warning that tells them apart.
  const Case cases[] = {
      {"{\n  \"screenWidth\": 720,\n  \"screenHeight\": ,\n}", "line 3"},
      {"{\"screenWidth\": 720", "end of input"},
      {"[720, 1280]", "one JSON object"},
      {"", "line 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    Debug::ClearLines();
    Settings::Load(file);
    auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Mentions(warnings[0], file.string())) << warnings[0];
    EXPECT_TRUE(Mentions(warnings[0], c.fault)) << warnings[0];
    EXPECT_TRUE(Mentions(warnings[0], "using defaults")) << warnings[0];
    // The first two texts set 720 before the fault. Getting 1080 shows that nothing is kept from a
    // file that fails partway.
    EXPECT_EQ(Settings::Current().screenWidth, 1080);
  }
}

// None of these may hang or exhaust the start: one warning naming the file, and all defaults.
TEST_F(SettingsTest, AFileThatIsNotASmallRegularFileGivesOneWarningAndDefaults) {
  struct Case {
    std::string name;
    fs::path path;
    const char* fault;
  };
  const fs::path fifo = dir / "fifo.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path huge = dir / "huge.json";
  std::ofstream(huge) << R"({"screenWidth": 720})";
  // 1048577 bytes, one more than the limit. The file begins with a good object, so a reader that
  // took only its start would find 720.
  fs::resize_file(huge, (1u << 20) + 1);
  const fs::path folder = dir / "folder.json";
  fs::create_directory(folder);
  const Case cases[] = {
      {"a FIFO with no writer", fifo, "is a named pipe, not a regular file"},
      {"a device", "/dev/zero", "is a device, not a regular file"},
      {"a directory", folder, "is a directory, not a regular file"},
      {"a file past 1 MiB", huge, "is larger than 1048576 bytes"},
      {"a named file that is missing", dir / "absent.json", "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings from an earlier load are in place first, so 1080 at the end shows that the failed
    // load went back to defaults and did not just leave things alone.
    Settings::LoadFromText(R"({"screenWidth": 720})", "earlier.json");
    Debug::ClearLines();
    EXPECT_FALSE(Settings::Load(c.path));
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Mentions(warnings[0], c.path.string() + ": " + c.fault)) << warnings[0];
    EXPECT_TRUE(Mentions(warnings[0], "using defaults")) << warnings[0];
    EXPECT_EQ(Settings::Current().screenWidth, 1080);
  }
}

TEST_F(SettingsTest, AFileOfExactly1MiBIsRead) {
  std::string text = R"({"screenWidth": 720})";
  // Trailing spaces are legal in JSON, so the text stays valid while it grows to exactly 1048576
  // bytes. With the file one byte larger in the test above, this fixes the limit from both sides.
  text.resize(std::size_t{1} << 20, ' ');
  Write(text);
  EXPECT_TRUE(Settings::Load(file));
  EXPECT_EQ(Settings::Current().screenWidth, 720);
  EXPECT_TRUE(Warnings().empty());
}

// A value outside what a phone could be keeps its default, with the range in the warning.
TEST_F(SettingsTest, AnOutOfRangeNumberKeepsItsDefault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // 119 lies just under the lowest size, and 1e12 and 3e9 are too large for a 32-bit integer, so
  // the range has to be checked before the number is narrowed. Each text holds a single bad value,
  // which is why one warning is expected.
  const Case cases[] = {
      {R"({"screenWidth": 0})", "screenWidth must be a whole number from 120 to 16384"},
      {R"({"screenWidth": 100000})", "screenWidth must be a whole number from 120 to 16384"},
      {R"({"screenHeight": 119})", "screenHeight must be a whole number from 120 to 16384"},
      {R"({"screenHeight": 1e12})", "screenHeight must be a whole number from 120 to 16384"},
      {R"({"deviceMemoryMB": -4096})", "deviceMemoryMB must be a whole number from 128 to 1048576"},
      {R"({"deviceMemoryMB": 3e9})", "deviceMemoryMB must be a whole number from 128 to 1048576"},
      {R"({"adsNetwork": {"fillDelaySeconds": -1}})",
       "fillDelaySeconds must be a number of seconds from 0 to 3600"},
      {R"({"adsNetwork": {"fillDelaySeconds": 1e300}})",
       "fillDelaySeconds must be a number of seconds from 0 to 3600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Debug::ClearLines();
    Settings::LoadFromText(c.text, "device.json");
    const auto warnings = Warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Mentions(warnings[0], c.fault)) << warnings[0];
    const Settings s = Settings::Current();
    EXPECT_EQ(s.screenWidth, 1080);
    EXPECT_EQ(s.screenHeight, 1920);
    EXPECT_EQ(s.deviceMemoryMB, 6000);
    EXPECT_EQ(s.adsNetwork.fillDelaySeconds, 1.0);
  }
  // 120, 16384 and 128 are ends of their ranges and are accepted, so those limits are inclusive.
  Settings::LoadFromText(R"({"screenWidth": 120, "screenHeight": 16384, "deviceMemoryMB": 128})",
                         "device.json");
  EXPECT_EQ(Settings::Current().screenWidth, 120);
  EXPECT_EQ(Settings::Current().screenHeight, 16384);
  EXPECT_EQ(Settings::Current().deviceMemoryMB, 128);
}

// The example shipped for players must load as it stands, with no warning.
TEST_F(SettingsTest, TheShippedExampleLoadsWithoutAWarning) {
  // COCKPIT_SOURCE_DIR comes from the build and makes the path independent of the directory the
  // test is run from.
  const fs::path example = fs::path(COCKPIT_SOURCE_DIR) / "docs" / "settings.example.json";
  ASSERT_TRUE(Settings::Load(example));
  // The message is put together only when the check fails, and then there is a first warning to
  // show.
  EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
  const Settings s = Settings::Current();
  EXPECT_EQ(s.screenWidth, 1080);
  EXPECT_EQ(s.screenHeight, 1920);
  EXPECT_EQ(s.deviceMemoryMB, 6000);
  EXPECT_EQ(s.networkReachability, NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(s.adsNetwork.fillRate, 1.0);
}

TEST_F(SettingsTest, AWrongValueKeepsItsDefaultAndTheRestLoads) {
  Settings::LoadFromText(R"({
    "screenWidth": "wide",
    "screenHeight": -5,
    "deviceMemoryMB": 3000,
    "developmentBuild": "yes",
    "networkReachability": "5g",
    "adsNetwork": {"fillDelaySeconds": 2.5, "fillRate": 1.5},
    "probeUrl": 8080
  })",
                         "device.json");
  Settings s = Settings::Current();
  // The two good values load although they stand among bad ones. fillDelaySeconds even shares its
  // object with a refused fillRate, so values are refused singly and not by the object.
  EXPECT_EQ(s.deviceMemoryMB, 3000);
  EXPECT_EQ(s.adsNetwork.fillDelaySeconds, 2.5);
  EXPECT_EQ(s.screenWidth, 1080);
  EXPECT_EQ(s.screenHeight, 1920);
  EXPECT_FALSE(s.developmentBuild);
  EXPECT_EQ(s.networkReachability, NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(s.adsNetwork.fillRate, 1.0);
  EXPECT_EQ(s.probeUrl, "https://www.google.com");

  const char* faults[] = {"screenWidth must be a whole number",
                          "screenHeight must be a whole number",
                          "developmentBuild must be true or false",
                          "networkReachability must be",
                          "adsNetwork.fillRate must be a number from 0 to 1",
                          "probeUrl must be a text"};
  auto warnings = Warnings();
  // The total equals the number of faults, and the loop below finds each fault exactly once, so no
  // warning is left over or doubled.
  ASSERT_EQ(warnings.size(), std::size(faults));
  for (const char* fault : faults) {
    int hits = 0;
    for (const auto& w : warnings) hits += Mentions(w, fault) && Mentions(w, "device.json: ");
    EXPECT_EQ(hits, 1) << fault;
  }
}

TEST_F(SettingsTest, SecretsNeverReachTheLog) {
  const std::string secret = "S3CRET-9f2c";
  // Four ways for a key's text to get near a message: a string that never ends, a value without
  // quotes, the same text used as a screen width beside a key of the wrong type, and a list in
  // place of the object. A parser that quotes the input around its error would give it away in the
  // first two.
  const std::string files[] = {
      R"({"sdkKeys": {"attributionAppKey": ")" + secret,
      R"({"sdkKeys": {"attributionAppKey": )" + secret + "}}",
      R"({"sdkKeys": {"attributionAppKey": ")" + secret + R"(", "gameKey": 42}, "screenWidth": ")" +
          secret + R"("})",
      R"({"sdkKeys": [")" + secret + R"("]})",
  };
  for (const auto& text : files) Settings::LoadFromText(text, "settings.json");
  // Asking for a key as a number is one more chance for its value to be printed; the caller just
  // gets the default.
  EXPECT_EQ(Settings::GetNumber("sdkKeys.attributionAppKey", 1.0), 1.0);
  // Makes sure the files were complained about at all, since an empty log would pass the loop
  // below without proving anything.
  EXPECT_GE(Warnings().size(), std::size(files));
  // Goes through all captured lines, not just the warnings.
  for (const auto& line : Debug::Lines()) EXPECT_FALSE(Mentions(line.text, secret)) << line.text;
}

TEST(PathsTest, TheDataDirFollowsTheEnvironmentUntilSet) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path want;
  };
  // An absolute XDG_DATA_HOME wins. A relative one is ignored as if it were unset, and both of
  // those cases fall back to .local/share under HOME.
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/cockpit-drive"},
      {"relative/data", "/home/p", "/home/p/.local/share/cockpit-drive"},
      {nullptr, "/home/p", "/home/p/.local/share/cockpit-drive"},
  };
  const char* oldXdg = getenv("XDG_DATA_HOME");
  const char* oldHome = getenv("HOME");
  // Copied before the loop, because setenv may invalidate what getenv returned. After that the old
  // pointers serve only to tell whether a variable was set.
  std::string savedXdg = oldXdg ? oldXdg : "";
  std::string savedHome = oldHome ? oldHome : "";
  for (const auto& c : cases) {
    if (c.xdg) {
      setenv("XDG_DATA_HOME", c.xdg, 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    setenv("HOME", c.home, 1);
    EXPECT_EQ(Paths::DefaultDataDir(), c.want);
  }
  // The environment belongs to the whole process. A variable that was not set is removed again,
  // since set but empty is a different state.
  oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");

  std::string pattern = (fs::temp_directory_path() / "cockpit-paths-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  // Three levels that do not exist yet; by the time DataFile has returned a path, the whole chain
  // must be there.
  fs::path dir = fs::path(pattern) / "made" / "on" / "demand";
  Paths::SetDataDir(dir);
  EXPECT_EQ(Paths::DataFile("prefs.sqlite3"), dir / "prefs.sqlite3");
  EXPECT_TRUE(fs::is_directory(dir));
  Paths::ResetDataDir();
  // Removes the directory made by mkdtemp, and with it the levels created below.
  fs::remove_all(pattern);
}

}  // namespace
}  // namespace engine
