/*
 * Checks the application services: opening web addresses, device values, and switches for focus,
 * pause, fog and quality. They are all static state, so the fixture resets them around each test.
 * Refused input is expected to leave the old value in place and to log a warning, which the tests
 * count through the debug log.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/Debug.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/RenderSettings.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/testing/LogLines.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing::WarningCount;

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  // Runs before and after each test so that no state leaks in or out. Logging is switched on
  // because the warning count is read from the log, and the lines are cleared last so that
  // anything logged by the resets is not counted.
  static void ResetAll() {
    Application::Reset();
    Settings::Reset();
    SystemInfo::Reset();
    Screen::Reset();
    QualitySettings::Reset();
    RenderSettings::Reset();
    Debug::SetLogEnabled(true);
    Debug::ClearLines();
  }
};

TEST_F(ApplicationTest, OpenURLOpensOnlyWebAddressesAndRecordsEveryCall) {
  struct Case {
    std::string url;
    bool accepted;
  };
  // What counts is the scheme, in either letter case, and something after it. Shell characters are
  // accepted as part of the address, while a line break, a leading space or a bare scheme is
  // refused.
  const Case cases[] = {
      {"http://example.com/", true},
      {"https://play.google.com/store/apps/details?id=com.mirthwood.cockpitdrive", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"https://x/;rm -rf ~", true},
      {"https://x/$(reboot)`id`|&>", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://settings#Intent;end", false},
      {"https://", false},
      {"https://x/\nrm -rf ~", false},
      {" https://example.com", false},
      {"", false},
  };
  int refused = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
    // Adds 1 for a refused address and 0 for an accepted one.
    refused += !c.accepted;
  }
  // Refused calls are recorded too, in call order, so the list lines up with the cases index by
  // index.
  auto opened = Application::OpenedURLs();
  ASSERT_EQ(opened.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(opened[i].url, cases[i].url);
    EXPECT_EQ(opened[i].accepted, cases[i].accepted) << cases[i].url;
    EXPECT_FALSE(opened[i].launched) << "nothing launches until the app allows it";
  }
  // One warning per refusal and none for accepted addresses.
  EXPECT_EQ(WarningCount(), refused);
  EXPECT_TRUE(Debug::Contains("file:///etc/passwd"));
}

// The opener gets the address as one argument: no shell ever sees it.
TEST_F(ApplicationTest, TheOpenerGetsTheAddressAsOneArgument) {
  // mkdtemp replaces the X characters in place, so it needs a writable buffer, which data() of a
  // non-const string gives.
  std::string pattern = (fs::temp_directory_path() / "cockpit-open-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path dir = pattern;
  fs::path opener = dir / "opener";
  fs::path args = dir / "args";
  fs::path injected = dir / "injected";
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << args.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);

  Application::SetOpenerProgram(opener.string());
  Application::SetLaunchOpener(true);
  // If any part of this were run as a command, the file named injected would appear. The quotes
  // and spaces would also split the text into several arguments.
  const std::string url =
      "https://x/;touch '" + injected.string() + "' #$(touch '" + injected.string() + "')";
  EXPECT_TRUE(Application::OpenURL(url));
  // The opener is a separate process, so its output can be read once it has finished.
  Application::WaitForOpeners();

  ASSERT_EQ(Application::OpenedURLs().size(), 1u);
  EXPECT_TRUE(Application::OpenedURLs()[0].launched);
  std::ifstream in(args);
  // A count of 1 followed by the address, unchanged to the last character.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(injected));

  // A program that cannot be started does not make the address invalid: the call still returns
  // true, but the record says not launched and a warning is logged.
  Application::SetOpenerProgram((dir / "missing-opener").string());
  EXPECT_TRUE(Application::OpenURL("https://example.com"));
  EXPECT_FALSE(Application::OpenedURLs().back().launched);
  EXPECT_EQ(WarningCount(), 1);
  fs::remove_all(dir);
}

// Values come in two layers: the loaded settings, and above them whatever a setter has put in
// place.
TEST_F(ApplicationTest, DeviceStateComesFromSettingsUntilATestSetsIt) {
  Settings::LoadFromText(R"({"deviceMemoryMB": 4500, "screenWidth": 720, "screenHeight": 1280,
                             "networkReachability": "none", "developmentBuild": true,
                             "applicationIdentifier": "com.example.game"})",
                         "settings.json");
  EXPECT_EQ(SystemInfo::systemMemorySize(), 4500);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  EXPECT_TRUE(Application::isDevelopmentBuild());
  EXPECT_EQ(Application::identifier(), "com.example.game");
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);

  SystemInfo::SetSystemMemorySize(4501);
  Screen::SetResolution(1440, 2560);
  // A width of 0 is refused as a whole, so 1440 by 2560 stays; this is the one warning counted
  // below.
  Screen::SetResolution(0, 100);
  Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  Application::SetDevelopmentBuild(false);
  EXPECT_EQ(SystemInfo::systemMemorySize(), 4501);
  EXPECT_EQ(Screen::width(), 1440);
  EXPECT_EQ(Screen::height(), 2560);
  EXPECT_EQ(Application::internetReachability(),
            NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_FALSE(Application::isDevelopmentBuild());
  EXPECT_EQ(WarningCount(), 1);

  // Settings is not reset here, so dropping the overrides brings the loaded values back into view.
  SystemInfo::Reset();
  Screen::Reset();
  Application::Reset();
  EXPECT_EQ(SystemInfo::systemMemorySize(), 4500);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(ApplicationTest, FlagsAndRenderSwitchesHoldWhatWasSet) {
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_TRUE(Application::isFocused());
  EXPECT_FALSE(Application::isPaused());
  EXPECT_TRUE(RenderSettings::fog());
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);

  // Quitting just raises a flag, and the test carries on after it.
  Application::Quit();
  Application::SetFocused(false);
  Application::SetPaused(true);
  Application::SetTargetFrameRate(60);
  RenderSettings::SetFog(false);
  QualitySettings::SetQualityLevel(1);
  // Level 9 is refused with a warning and the level stays at 1, but the request is still recorded.
  QualitySettings::SetQualityLevel(9);
  EXPECT_TRUE(Application::QuitRequested());
  EXPECT_FALSE(Application::isFocused());
  EXPECT_TRUE(Application::isPaused());
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_FALSE(RenderSettings::fog());
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(QualitySettings::RequestedLevels(), (std::vector<int>{1, 9}));
  EXPECT_EQ(WarningCount(), 1);
}

}  // namespace
}  // namespace engine
