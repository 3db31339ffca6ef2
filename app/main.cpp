#include <CLI/CLI.hpp>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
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
  if (!Claimed(lock, "cockpit-drive")) return 2;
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

int Autoplay(const app::AutoplayOptions& options) {
  // A fresh run without a dir plays in a new temporary one of its own.
  std::optional<engine::DataDirLock> lock;
  if (!options.fresh || !options.dataDir.empty())
    lock.emplace(options.dataDir.empty() ? engine::Paths::DataDir()
                                         : std::filesystem::path(options.dataDir));
  if (lock && !Claimed(*lock, "cockpit-drive autoplay")) return 2;
  const app::Autoplay::Result result = app::Autoplay::Run(options, &std::cerr);
  if (result.exitCode == 2) {
    std::cerr << "cockpit-drive autoplay: " << result.message << '\n';
    return result.exitCode;
  }
  std::cout << result.Summary() << std::flush;
  if (result.exitCode != 0)
    std::cerr << "cockpit-drive autoplay: gave up: " << result.message << '\n';
  return result.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Cockpit Drive: a cockpit-view driving game"};
  std::string settingsPath;
  std::string dataDir;
  uint64_t frames = 600;
  cli.add_option("--settings", settingsPath, "settings.json to read (default: in the data dir)");
  cli.add_option("--data-dir", dataDir, "where the game keeps its data (default: XDG data dir)");
  cli.add_option("--frames", frames, "frames to run before exiting (0: until quit)");

  app::AutoplayOptions options;
  std::string mode = "main";
  int32_t seed = 0;
  CLI::App* autoplay = cli.add_subcommand(
      "autoplay",
      "Plays levels by itself, headless and faster than real time, from the stored progress; "
      "exits 0 once they are won, 1 when a level runs out of time");
  // A later value wins, so a wrapper's defaults can be overridden on its command line.
  autoplay->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  autoplay->add_option("--mode", mode, "the mode to play: main or challenge (default: main)")
      ->check(CLI::IsMember({"main", "challenge"}));
  autoplay->add_option("--levels", options.levels, "levels to win (default: 3)")
      ->check(CLI::Range(1, 100000));
  CLI::Option* seedOption =
      autoplay->add_option("--seed", seed, "seed of the game's randomness (default: drawn)");
  autoplay->add_option("--events", options.eventsPath,
                       "write every analytics event as '<game seconds> <name>' to this file "
                       "('-': standard output)");
  autoplay->add_option("--settings", options.settingsPath,
                       "settings.json to read (default: in the data dir)");
  autoplay->add_option("--data-dir", options.dataDir,
                       "where the game keeps its data (default: XDG data dir)");
  autoplay->add_flag("--fresh", options.fresh,
                     "start from an empty data dir (a temporary one unless --data-dir names an "
                     "empty one)");
  autoplay->add_flag("--verbose", options.verbose, "echo the whole game console to stderr");
  autoplay->add_flag("--offline", options.offline,
                     "the phone reports no network from the start (default: online, the "
                     "connectivity probe fetching a page autoplay serves on 127.0.0.1)");
  autoplay
      ->add_option("--resume-every", options.resumeEverySeconds,
                   "send the app to the background and back every SECONDS of game time "
                   "(default: never)")
      ->check(CLI::NonNegativeNumber);
  CLI11_PARSE(cli, argc, argv);

  if (!*autoplay) return Play(settingsPath, dataDir, frames);
  options.mode = mode == "challenge" ? app::AutoplayOptions::Mode::Challenge
                                     : app::AutoplayOptions::Mode::Main;
  if (seedOption->count() > 0) options.seed = seed;
  return Autoplay(options);
}
