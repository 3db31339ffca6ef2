#include "app/Autoplay.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include "app/Driver.h"
#include "app/EventRecorder.h"
#include "app/ProbeServer.h"
#include "app/Progress.h"
#include "app/StopSignal.h"
#include "content/Content.h"
#include "content/scenes/Services.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDirLock.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/platform/http/HttpWorkers.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/SaveStaticData.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/ConsentBackend.h"
#include "sdk/ads/InitializationStatus.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/analytics/InstanceIdStore.h"
#include "sdk/common/StandIns.h"
#include "sdk/common/Timing.h"

namespace app {

namespace {

namespace fs = std::filesystem;

const char* ModeName(AutoplayOptions::Mode mode) {
  return mode == AutoplayOptions::Mode::Challenge ? "challenge" : "main";
}

std::string Fixed(double value, const char* format) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A new empty directory of our own under the system's temporary dir; empty on failure.
fs::path MakeTemporaryDir() {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) return {};
  std::string pattern = (base / "cockpit-drive-autoplay-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// Our own lock on the dir does not count as something in it.
bool IsEmptyOrAbsent(const fs::path& dir) {
  std::error_code error;
  if (!fs::exists(dir, error)) return !error;
  if (!fs::is_directory(dir, error)) return false;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
    if (it->path().filename() != engine::DataDirLock::kFileName) return false;
  return !error;
}

// What a fresh process starts with: the state that outlives scene loads is the process's own.
void ResetLaunchState() {
  engine::Application::Reset();
  engine::Debug::SetLogEnabled(true);
  SaveStaticData::isTimeTrials = false;
  SaveStaticData::storeSceneName.clear();
  SaveStaticData::lastRandomLevel = 0;
  SaveStaticData::restartCheck = false;
  SaveStaticData::jeepRandomMaterialNo = 0;
}

// The default face answers the analytics SDK's start-up calls on a worker thread, whenever the
// thread gets to them, so whether the remote defaults are in when the gameplay scene starts
// (and so what it logs) would vary from run to run. The same answers, queued to come at the end
// of the frame that asks, on the main thread, keep the default face's own behaviour (its data
// dir files, the local remote-configuration file) at fixed points of the run.
void PinAnalyticsAnswers() {
  using sdk::analytics::AnalyticsBackend;
  const sdk::Timing atFrameEnd = sdk::Timing::ThisFrame();
  AnalyticsBackend::DependencyCheck().Push(sdk::analytics::DependencyResult{}, atFrameEnd);
  AnalyticsBackend::AppInstanceId().Push(
      {sdk::analytics::TaskStatus::Completed, sdk::analytics::InstanceIdStore::LoadOrCreate()},
      atFrameEnd);
  AnalyticsBackend::SetDefaults().Push(sdk::analytics::TaskStatus::Completed, atFrameEnd);
  AnalyticsBackend::Fetch().Push(sdk::analytics::FetchResult{}, atFrameEnd);
  AnalyticsBackend::Activate().Push(sdk::analytics::TaskStatus::Completed, atFrameEnd);
}

// The consent and ads SDKs answer on a worker too; pinned the same way, the first ads load at
// the same frames in every run.
void PinAdsAnswers() {
  const sdk::Timing atFrameEnd = sdk::Timing::ThisFrame();
  sdk::ads::ConsentBackend::Update().Push(std::nullopt, atFrameEnd);
  sdk::ads::AdsNetwork::Initialization().Push(sdk::ads::InitializationStatus::AllReady(),
                                              atFrameEnd);
}

// The probe goes through the real web request path, but to our own page: a run never reaches
// the internet, and the phone is online unless told otherwise.
void PointProbeAt(const ProbeServer& server) {
  auto& detector = CorvaneAssets::Networking::ConnectionDetector::Main;
  if (detector) detector->_probeUrl = server.url();
}

// A probe's answer arrives on a worker thread whenever that thread gets to it, which would move
// every "_on"/"_of" split by a varying number of frames. Holding the stepped clock until no
// transfer is under way delivers each answer in the frame after its request, in every run.
void StepFrame(engine::SteppedClock& clock, engine::Player& player) {
  engine::HttpWorkers::WaitUntilIdle();
  clock.Advance(Autoplay::kFrameTime);
  player.Frame();
}

// The player leaving the app and coming back: a pause before one frame, the resume before the
// next, through the same path as an OS transition. Game time only, so a seed replays it. None
// while an ad has the app away already.
class Backgrounding {
 public:
  explicit Backgrounding(double every) : every_(every), next_(every) {}

  void BeforeFrame(engine::Player& player, double gameTime) {
    if (paused_) {
      player.Resume();
      paused_ = false;
      ++resumes_;
      return;
    }
    if (every_ <= 0.0 || gameTime < next_ || engine::Application::isPaused()) return;
    player.Pause();
    paused_ = true;
    next_ += every_;
  }
  int resumes() const { return resumes_; }

 private:
  double every_;
  double next_;
  bool paused_ = false;
  int resumes_ = 0;
};

int32_t DrawSeed() {
  std::random_device device;
  return static_cast<int32_t>(device() & 0x7fffffffu);
}

// Which load of "GamePlay" the player visits the sound settings on, drawn from the seed so a
// run repeats: one of the first loads, each of which shows the menu and its settings button
// (the first one may only choose the mode, when choosing it reloads the scene).
int SoundSettingsAttempt(int32_t seed, int levels) {
  if (levels <= 0) return -1;
  return static_cast<int>(static_cast<uint32_t>(seed) % static_cast<uint32_t>(levels));
}

// Where the event lines go for one run.
struct EventsOutput {
  std::ostream* stream = nullptr;
  std::unique_ptr<std::ofstream> file;
};

std::optional<EventsOutput> OpenEvents(const std::string& path) {
  EventsOutput output;
  if (path.empty()) return output;
  if (path == "-") {
    output.stream = &std::cout;
    return output;
  }
  output.file = std::make_unique<std::ofstream>(path, std::ios::trunc);
  if (!*output.file) return std::nullopt;
  output.stream = output.file.get();
  return output;
}

std::string StopReason(const Driver& driver) {
  if (driver.finished()) return driver.problem();
  if (const int signal = StopSignal::Raised())
    return std::string("stopped by ") + StopSignal::Name(signal) + " before the levels were won";
  return "the game quit before the levels were won";
}

std::string EventsWhere(const std::string& path, bool saved) {
  if (path.empty()) return "not kept (no --events)";
  const std::string where = path == "-" ? "standard output" : path;
  return saved ? where : "could not be saved to " + where;
}

}  // namespace

std::string Autoplay::Result::Summary() const {
  std::string text = std::string("autoplay: ") + ModeName(mode) + " mode, " +
                     std::to_string(levelsWon) + " of " + std::to_string(levelsWanted) +
                     " levels won, " + std::to_string(levelsFailed) + " failed, " +
                     std::to_string(coins) + " coins\n";
  text += "  game time " + Fixed(gameSeconds, "%.2f") + " s, wall time " +
          Fixed(wallSeconds, "%.2f") + " s";
  if (wallSeconds > 0.0) text += " (" + Fixed(gameSeconds / wallSeconds, "%.0f") + "x real time)";
  text += ", seed " + std::to_string(seed) + "\n";
  if (savingFailed) text += "  progress could not be saved\n";
  text += "  progress: " + dataDir + (dataDirRemoved ? " (temporary, removed)" : "") + "\n";
  text += "  events: " + EventsWhere(eventsPath, eventsSaved) + "\n";
  return text;
}

Autoplay::Result Autoplay::Run(const AutoplayOptions& options, std::ostream* console) {
  const engine::RealClock wall;
  Result result;
  result.mode = options.mode;
  result.levelsWanted = options.levels;
  result.eventsPath = options.eventsPath;
  result.exitCode = 2;

  fs::path dataDir = options.dataDir;
  fs::path temporary;
  if (options.fresh && dataDir.empty()) {
    temporary = MakeTemporaryDir();
    if (temporary.empty()) {
      result.message = "could not make a temporary data dir for --fresh";
      return result;
    }
    dataDir = temporary;
  } else if (options.fresh && !IsEmptyOrAbsent(dataDir)) {
    // Nothing of the player's is ever deleted: a fresh run needs a dir with nothing in it.
    result.message = "--fresh needs an empty data dir, and " + dataDir.string() +
                     " is not empty (leave out --data-dir for a temporary one)";
    return result;
  }
  std::optional<EventsOutput> events = OpenEvents(options.eventsPath);
  if (!events) {
    result.message = "cannot write the events to " + options.eventsPath;
    std::error_code error;
    if (!temporary.empty()) fs::remove_all(temporary, error);
    return result;
  }

  // A fresh launch of the process.
  engine::Player::ResetEngine();
  ResetLaunchState();
  engine::Debug::SetEcho(options.verbose);
  EventRecorder recorder;
  recorder.SetOutput(events->stream);
  if (!options.verbose) recorder.SetEchoWarnings(console);
  if (!dataDir.empty()) engine::Paths::SetDataDir(dataDir);
  engine::Settings::Reset();
  if (options.settingsPath.empty())
    engine::Settings::Load();
  else
    engine::Settings::Load(options.settingsPath);
  if (options.offline)
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  engine::PlayerPrefs::UseDataDir();
  result.dataDir = engine::Paths::DataDir().string();
  sdk::StandIns::SetFace(sdk::Face::Default);
  PinAnalyticsAnswers();
  PinAdsAnswers();
  result.seed = options.seed.value_or(DrawSeed());
  engine::Random::InitState(result.seed);

  const ProbeServer probePage;
  engine::SteppedClock clock;
  if (probePage.running()) {
    engine::Player player(clock);
    content::RegisterAll();
    content::BuildServices();
    PointProbeAt(probePage);
    engine::SceneManager::LoadFirstScene("Splash");
    Driver driver(options.mode, options.levels, options.levelTimeLimit, result.seed);
    driver.SetSoundSettingsAttempt(SoundSettingsAttempt(result.seed, options.levels));
    Progress progress(console, options.progressSeconds);
    Backgrounding backgrounding(options.resumeEvery);
    recorder.Collect(0.0);
    while (!driver.finished()) {
      if (engine::Application::QuitRequested() || StopSignal::Raised()) break;
      backgrounding.BeforeFrame(player, engine::Time::State().time);
      StepFrame(clock, player);
      recorder.Collect(engine::Time::State().time);
      driver.Tick();
      if (!progress.silent())
        progress.Tick(wall.Seconds(), driver.levelsWon(), options.levels,
                      engine::Time::State().time);
    }
    result.levelsWon = driver.levelsWon();
    result.levelsFailed = driver.levelsFailed();
    result.coins = engine::PlayerPrefs::GetInt(PrefsManager::TOTALCASH, 0);
    result.gameSeconds = engine::Time::State().time;
    result.resumes = backgrounding.resumes();
    if (driver.succeeded()) {
      result.exitCode = 0;
    } else {
      result.exitCode = 1;
      result.message = StopReason(driver);
    }
    engine::Player::ResetEngine();
  } else {
    result.message = "could not serve the probe page on 127.0.0.1";
  }
  recorder.Finish();
  result.eventLines = recorder.lines();
  result.eventsSaved = !recorder.outputFailed();
  if (!result.eventsSaved) result.exitCode = 1;

  sdk::StandIns::Shutdown();
  // Levels won but not on disk are no success.
  engine::PlayerPrefs::Save();
  result.savingFailed = engine::PlayerPrefs::SavingFailed();
  if (result.savingFailed && result.exitCode == 0) {
    result.exitCode = 1;
    result.message = "the progress could not be saved";
  }
  engine::PlayerPrefs::Close();
  engine::Settings::Reset();
  engine::Application::Reset();
  if (!dataDir.empty()) engine::Paths::ResetDataDir();
  std::error_code error;
  if (!temporary.empty()) result.dataDirRemoved = fs::remove_all(temporary, error) > 0 && !error;
  result.wallSeconds = wall.Seconds();
  return result;
}

}  // namespace app
