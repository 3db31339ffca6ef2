#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "app/CommandLine.h"
#include "app/StopSignal.h"
#include "content/Content.h"
#include "content/scenes/Services.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "sdk/common/StandIns.h"

namespace {

// One copy of the game per data dir: false, after saying who holds it, when another copy does.
bool Claimed(const engine::DataDirLock& lock, const char* who) {
  if (lock.taken()) {
    std::cerr << who << ": " << lock.message() << '\n';
    return false;
  }
  if (!lock.message().empty()) std::cerr << who << ": warning: " << lock.message() << '\n';
  return true;
}

// The game on the real clock, for a number of frames.
int Play(const std::string& settingsPath, const std::string& dataDir, uint64_t frames) {
  engine::Debug::SetEcho(true);
  if (!dataDir.empty()) engine::Paths::SetDataDir(dataDir);
  const engine::DataDirLock lock(engine::Paths::DataDir());
  if (!Claimed(lock, "cockpit-drive")) return app::CommandLine::kCannotStart;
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
  engine::SceneManager::LoadFirstScene("Splash");
  player.Run(frames);
  std::cout << "cockpit-drive: ran " << frames << " frames\n";
  engine::Player::ResetEngine();
  sdk::StandIns::Shutdown();
  engine::PlayerPrefs::Close();
  return 0;
}

int Autoplay(app::AutoplayOptions options) {
  // A fresh run without a dir plays in a new temporary one of its own.
  std::optional<engine::DataDirLock> lock;
  if (!options.fresh || !options.dataDir.empty())
    lock.emplace(options.dataDir.empty() ? engine::Paths::DataDir()
                                         : std::filesystem::path(options.dataDir));
  if (lock && !Claimed(*lock, "cockpit-drive autoplay")) return app::CommandLine::kCannotStart;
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
