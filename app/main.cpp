#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <string>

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

int main(int argc, char** argv) {
  CLI::App app{"Cockpit Drive: a cockpit-view driving game"};
  std::string settingsPath;
  std::string dataDir;
  uint64_t frames = 600;
  app.add_option("--settings", settingsPath, "settings.json to read (default: in the data dir)");
  app.add_option("--data-dir", dataDir, "where the game keeps its data (default: XDG data dir)");
  app.add_option("--frames", frames, "frames to run before exiting (0: until quit)");
  CLI11_PARSE(app, argc, argv);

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
