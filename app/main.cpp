#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <string>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "app/CommandLine.h"
#include "app/StopSignal.h"
#include "content/Content.h"
#include "content/scenes/Services.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "sdk/common/StandIns.h"

namespace {

// The game on the real clock, for a number of frames.
int Play(const std::string& settingsPath, const std::string& dataDir, uint64_t frames) {
  engine::Debug::SetEcho(true);
  if (!dataDir.empty()) engine::Paths::SetDataDir(dataDir);
  if (settingsPath.empty()) {
    engine::Settings::Load();
  } else {
    engine::Settings::Load(settingsPath);
  }
  engine::PlayerPrefs::UseDataDir();
  // On this machine the phone's SDKs are our stand-ins, in their app behaviour.
  sdk::StandIns::SetFace(sdk::Face::Default);

  engine::RealClock clock;
  engine::Player player(clock);
  content::RegisterAll();
  // The persistent services exist before the first scene that uses them.
  content::BuildServices();
  engine::SceneManager::LoadScene("GamePlay");
  player.Run(frames);
  std::cout << "cockpit-drive: ran " << frames << " frames\n";
  engine::Player::ResetEngine();
  sdk::StandIns::Shutdown();
  engine::PlayerPrefs::Close();
  return 0;
}

int Autoplay(app::AutoplayOptions options) {
  // Progress lines are for someone watching; a log file gets only the summary.
  if (isatty(STDERR_FILENO)) options.progressSeconds = 10.0;
  app::StopSignal::Install();
  const app::Autoplay::Result result = app::Autoplay::Run(options, &std::cerr);
  app::StopSignal::Uninstall();
  if (result.exitCode == app::CommandLine::kCannotStart) {
    std::cerr << "cockpit-drive autoplay: " << result.message << '\n';
    return result.exitCode;
  }
  std::cout << result.Summary() << std::flush;
  if (!result.message.empty())
    std::cerr << "cockpit-drive autoplay: gave up: " << result.message << '\n';
  if (!result.eventsSaved)
    std::cerr << "cockpit-drive autoplay: the events could not be saved to " << result.eventsPath
              << '\n';
  return result.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  const app::CommandLine line = app::CommandLine::Parse(argc, argv, std::cout, std::cerr);
  if (line.exitStatus) return *line.exitStatus;
  if (line.command == app::CommandLine::Command::Autoplay) return Autoplay(line.autoplay);
  return Play(line.settingsPath, line.dataDir, line.frames);
}
