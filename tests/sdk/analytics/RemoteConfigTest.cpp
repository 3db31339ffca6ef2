/*
 * Drives RemoteConfig through setting defaults, fetching and activating, and checks which value
 * and which source a read gives at each point. The first tests script the server through
 * AnalyticsBackend. The fixture's tests switch to the default face, where the server is a JSON
 * file in a temporary data dir and the work runs on workers. Chain links the three calls through
 * their completions and records how far they got. RemoteConfig, the backend and the log are shared
 * by the whole process, so each test that uses them holds a Stepper, and completions arrive only
 * through its frames, a pump or a wait for the workers.
 */
#include "sdk/analytics/RemoteConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Stepper.h"
#include "engine/testing/Unprivileged.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/analytics/LocalServer.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/StandIns.h"
#include "tests/sdk/TempDataDir.h"

namespace sdk::analytics {
namespace {

// One default for each kind of value, plus an empty text, so that a key set to nothing can be told
// from a key that has no default. The explicit int64_t and std::string name the variant's
// alternative instead of leaving it to a conversion.
const std::map<std::string, ConfigVariant> kDefaults = {
    {"AllAds", true},
    {"InterstitialTimer", int64_t{30}},
    {"Ratio", 0.25},
    {"Greeting", std::string("hello")},
    {"Empty", std::string("")},
};

// Adds each comparison as 0 or 1 over all the lines kept. A test that expects 1 therefore also
// shows that no second warning was written.
int Warnings() {
  int n = 0;
  for (const auto& line : engine::Debug::Lines()) n += line.type == engine::LogType::Warning;
  return n;
}

struct Chain {
  // Each of the three stays empty until its completion has run, so a step that was never reached
  // differs from one that failed or answered false.
  std::optional<TaskStatus> defaults;
  std::optional<TaskStatus> fetch;
  std::optional<bool> activated;

  // Defaults, then fetch, then activate, each run from the completion before, as the game does.
  void Run(RemoteConfig& config) {
    // The completions hold this and config by reference, so the Chain must stay at its address
    // until the last of them has run.
    config.SetDefaultsAsync(kDefaults, [this, &config](TaskStatus s) {
      defaults = s;
      config.FetchAsync(0.0, [this, &config](TaskStatus f) {
        fetch = f;
        if (f != TaskStatus::Completed) return;
        // A fetch can complete as a task and still bring nothing: Completed with a Throttled
        // status passes the check above and stops here, leaving activated empty.
        if (config.info().lastFetchStatus != LastFetchStatus::Success) return;
        config.ActivateAsync([this](bool a) { activated = a; });
      });
    });
  }
};

TEST(RemoteConfig, ReadsAnswerDefaultsUntilActivationThenTheServer) {
  engine::testing::Stepper stepper;
  RemoteConfig& config = RemoteConfig::DefaultInstance();
  AnalyticsBackend::SetServerValues(
      {{"InterstitialTimer", int64_t{45}}, {"NewKey", std::string("x")}});
  // The server already has values, but nothing has been fetched and no defaults are set, so the
  // read falls through to the static source, whose bool is false.
  EXPECT_EQ(config.GetValue("AllAds").source(), ValueSource::Static);
  EXPECT_FALSE(config.GetValue("AllAds").BoolValue());

  // Holding the activation until Pump opens a gap in which the fetch is done and its values are
  // not yet in use.
  AnalyticsBackend::Activate().Push(TaskStatus::Completed, Timing::Held());
  Chain chain;
  chain.Run(config);
  stepper.Step(2);
  EXPECT_EQ(chain.defaults, TaskStatus::Completed);
  EXPECT_EQ(AnalyticsBackend::Defaults().at("Ratio"), "0.25");
  EXPECT_EQ(AnalyticsBackend::Defaults().at("Empty"), "");
  EXPECT_EQ(chain.fetch, TaskStatus::Completed);
  // The fetched 45 must not show yet; the default 30 still answers.
  EXPECT_EQ(config.GetValue("InterstitialTimer").LongValue(), 30) << "fetched but not activated";
  EXPECT_EQ(config.GetValue("InterstitialTimer").source(), ValueSource::Default);

  Dispatcher::Pump();
  EXPECT_EQ(chain.activated, true);
  EXPECT_EQ(config.GetValue("InterstitialTimer").LongValue(), 45);
  EXPECT_EQ(config.GetValue("InterstitialTimer").source(), ValueSource::Remote);
  EXPECT_EQ(config.GetValue("NewKey").StringValue(), "x");
  // InterstitialTimer and NewKey only: the defaults are kept apart and not merged into the active
  // values.
  EXPECT_EQ(AnalyticsBackend::ActiveValues().size(), 2u);
  EXPECT_TRUE(config.GetValue("AllAds").BoolValue())
      << "defaults still answer keys the server lacks";
  EXPECT_EQ(config.info().fetchTime.year, 2026);

  // Starts as true, so the check passes only if the completion ran and answered false.
  bool again = true;
  config.ActivateAsync([&](bool a) { again = a; });
  stepper.Step();
  EXPECT_FALSE(again) << "nothing new to activate";
}

TEST(RemoteConfig, TypedReadingsOfText) {
  struct Case {
    const char* text;
    bool asBool;
    int64_t asLong;
    double asDouble;
  };
  // Case and outer spaces do not matter for a bool, and "1" is true while "+7" is not. A whole
  // number is cut toward zero, so "2.75" gives 2 and "-2.75" gives -2, and an exponent is
  // understood, so "1e3" gives 1000. Text that is no number reads as 0.
  const Case cases[] = {
      {"true", true, 0, 0.0},   {" TRUE ", true, 0, 0.0},     {"1", true, 1, 1.0},
      {"false", false, 0, 0.0}, {"-42", false, -42, -42.0},   {"+7", false, 7, 7.0},
      {"2.75", false, 2, 2.75}, {"-2.75", false, -2, -2.75},  {"abc", false, 0, 0.0},
      {"", false, 0, 0.0},      {"1e3", false, 1000, 1000.0},
  };
  for (const Case& c : cases) {
    ConfigValue value(c.text, ValueSource::Remote);
    EXPECT_EQ(value.BoolValue(), c.asBool) << c.text;
    EXPECT_EQ(value.LongValue(), c.asLong) << c.text;
    EXPECT_DOUBLE_EQ(value.DoubleValue(), c.asDouble) << c.text;
  }
  // 0.1 has no exact binary form, so the text must be the short one and not a long row of digits.
  EXPECT_EQ(ConfigValue::ToText(0.1), "0.1");
  EXPECT_EQ(ConfigValue::ToText(true), "true");
  EXPECT_EQ(ConfigValue::ToText(int64_t{-3}), "-3");
}

TEST(RemoteConfig, AFaultedFetchKeepsTheDefaultsAndAFailedStatusIsNotActivated) {
  engine::testing::Stepper stepper;
  RemoteConfig& config = RemoteConfig::DefaultInstance();
  // The opposite of the default true, so a read shows which of the two answered.
  AnalyticsBackend::SetServerValues({{"AllAds", false}});
  // The pushed outcome is taken by the next fetch. A Faulted task stops the chain at its first
  // check, before the status is looked at.
  AnalyticsBackend::Fetch().Push({TaskStatus::Faulted, LastFetchStatus::Failure});
  Chain faulted;
  faulted.Run(config);
  stepper.Step(3);
  EXPECT_EQ(faulted.fetch, TaskStatus::Faulted);
  EXPECT_EQ(config.info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_FALSE(faulted.activated.has_value());
  EXPECT_TRUE(config.GetValue("AllAds").BoolValue());

  // This time the task itself completes, so only the check of lastFetchStatus keeps the chain from
  // activating.
  AnalyticsBackend::Fetch().Push({TaskStatus::Completed, LastFetchStatus::Throttled});
  Chain throttled;
  throttled.Run(config);
  stepper.Step(3);
  EXPECT_EQ(throttled.fetch, TaskStatus::Completed);
  EXPECT_EQ(config.info().lastFetchStatus, LastFetchStatus::Throttled);
  EXPECT_FALSE(throttled.activated.has_value());
}

TEST(RemoteConfig, ACacheAgeServesAYoungFetchFromTheCache) {
  // Half a second a frame makes the first fetch far younger than the 60 seconds allowed below,
  // after one step.
  engine::testing::Stepper stepper(0.5);
  RemoteConfig& config = RemoteConfig::DefaultInstance();
  AnalyticsBackend::SetServerValues({{"A", std::string("first")}});
  config.FetchAsync(0.0, nullptr);
  stepper.Step();
  AnalyticsBackend::SetServerValues({{"A", std::string("second")}});
  // The fetch at hand is young enough, so the server's "second" is not asked for and "first" is
  // what gets activated. The later call with an age of 0.0 accepts no cached answer.
  config.FetchAsync(60.0, nullptr);
  // Asked for without waiting for the fetch to complete; one step has to settle both, the fetch
  // first.
  config.ActivateAsync(nullptr);
  stepper.Step();
  EXPECT_EQ(config.GetValue("A").StringValue(), "first");
  config.FetchAsync(0.0, nullptr);
  config.ActivateAsync(nullptr);
  stepper.Step();
  EXPECT_EQ(config.GetValue("A").StringValue(), "second");
}

class RemoteConfigDefaultFace : public ::testing::Test {
 protected:
  // Members are built before SetUp, so the face is chosen with the stepper already in place. The
  // reset that comes with the stepper's end puts the scripted face back, so no TearDown is needed.
  void SetUp() override { StandIns::SetFace(Face::Default); }
  // Runs the chain on the workers and waits for each step.
  Chain RunChain() {
    Chain chain;
    chain.Run(RemoteConfig::DefaultInstance());
    // No frame is stepped here, so the wait must also cover the fetch and the activation that
    // earlier completions start. The chain may be read only after it, since workers write to it.
    Dispatcher::WaitForWorkers();
    return chain;
  }

  // Declared before the stepper and so destroyed after it: the workers are joined while the dir
  // still exists.
  testing::TempDataDir data;
  engine::testing::Stepper stepper;
};

TEST_F(RemoteConfigDefaultFace, FetchesTheLocalFileActivatesAndReadsTyped) {
  // The file may hold comments, and one value of a wrong kind does not spoil the others.
  data.Write("remote_config.json", R"({
      // the server's values
      "AllAds": false, "InterstitialTimer": 12, "Ratio": 0.5, "Greeting": "hi",
      "Broken": [1, 2]
  })");
  Chain chain = RunChain();
  EXPECT_EQ(chain.activated, true);
  RemoteConfig& config = RemoteConfig::DefaultInstance();
  EXPECT_FALSE(config.GetValue("AllAds").BoolValue());
  EXPECT_EQ(config.GetValue("InterstitialTimer").LongValue(), 12);
  EXPECT_DOUBLE_EQ(config.GetValue("Ratio").DoubleValue(), 0.5);
  EXPECT_EQ(config.GetValue("Greeting").StringValue(), "hi");
  EXPECT_EQ(config.GetValue("Empty").source(), ValueSource::Default);
  // The array is dropped and the key has no default, so nothing is left but the static source.
  EXPECT_EQ(config.GetValue("Broken").source(), ValueSource::Static);
  EXPECT_EQ(Warnings(), 1) << "the one bad value, by its key";
  EXPECT_TRUE(engine::Debug::Contains("Broken must be a text, a number or true/false"));
}

TEST_F(RemoteConfigDefaultFace, AMissingFileIsAServerWithNoValuesYetAndTheDefaultsStand) {
  Chain chain = RunChain();
  EXPECT_EQ(chain.defaults, TaskStatus::Completed);
  EXPECT_EQ(chain.fetch, TaskStatus::Completed) << "a first run is no failure";
  EXPECT_EQ(RemoteConfig::DefaultInstance().info().lastFetchStatus, LastFetchStatus::Success);
  // Only that the activation was reached is checked, not whether it found anything to activate.
  EXPECT_TRUE(chain.activated.has_value());
  EXPECT_TRUE(AnalyticsBackend::ActiveValues().empty());
  EXPECT_EQ(RemoteConfig::DefaultInstance().GetValue("InterstitialTimer").LongValue(), 30);
  EXPECT_EQ(RemoteConfig::DefaultInstance().GetValue("AllAds").source(), ValueSource::Default);
  EXPECT_EQ(Warnings(), 0);
  EXPECT_TRUE(
      engine::Debug::Contains("Remote config: " + (data.path() / "remote_config.json").string() +
                              " not found; the defaults stand"));
}

// A file that cannot serve as the server, made in the data dir by `make`.
struct Unfit {
  // The name becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::function<void(const std::filesystem::path&)> make;
  // A part of the expected line, not the whole of it.
  const char* warning;
  // True where file modes must count: root may read a file whatever its mode says.
  bool unprivileged = false;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside Unfit.
void PrintTo(const Unfit& unfit, std::ostream* out) {
  *out << unfit.name;
}

class UnfitServerFile : public RemoteConfigDefaultFace,
                        public ::testing::WithParamInterface<Unfit> {};

// Opening a pipe for reading normally blocks until someone writes, so for that case reaching the
// checks at all is part of the proof.
TEST_P(UnfitServerFile, FailsTheFetchWithOneWarningWithoutWaitingAndIsLeftAsItIs) {
  const std::filesystem::path file = data.path() / "remote_config.json";
  GetParam().make(file);
  // Looks at the entry without opening it, which would block on the pipe.
  const auto type = std::filesystem::symlink_status(file).type();
  Chain chain;
  {
    // Optional, so that rights are given up only in the case that asks for it, and only while the
    // chain runs.
    std::optional<engine::testing::Unprivileged> nobody;
    if (GetParam().unprivileged) nobody.emplace();
    chain = RunChain();
  }
  EXPECT_EQ(chain.fetch, TaskStatus::Faulted);
  EXPECT_FALSE(chain.activated.has_value());
  EXPECT_EQ(RemoteConfig::DefaultInstance().GetValue("InterstitialTimer").LongValue(), 30);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(engine::Debug::Contains(GetParam().warning));
  EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
}

INSTANTIATE_TEST_SUITE_P(
    RemoteConfigDefaultFace, UnfitServerFile,
    ::testing::Values(
        Unfit{"Pipe", [](const auto& file) { mkfifo(file.c_str(), 0600); },
              "remote_config.json is a named pipe, not a file of values; the fetch fails"},
        Unfit{"Dir", [](const auto& file) { std::filesystem::create_directory(file); },
              "remote_config.json is a directory, not a file of values; the fetch fails"},
        Unfit{"TooLarge",
              [](const auto& file) {
                // Two bytes over the limit. Trailing spaces keep it valid JSON, so only its size
                // can fail it.
                std::ofstream(file) << "{}" << std::string(LocalServer::kMaxBytes, ' ');
              },
              "remote_config.json is larger than 1048576 bytes; the fetch fails"},
        Unfit{"Unreadable",
              [](const auto& file) {
                // Were this file read after all, the timer would be 5 and not the default 30.
                std::ofstream(file) << R"({"InterstitialTimer": 5})";
                // The dir is opened to everyone so that the refusal comes from the file's own mode
                // and not from the way to it.
                std::filesystem::permissions(file.parent_path(), std::filesystem::perms::all);
                std::filesystem::permissions(file, std::filesystem::perms::owner_write);
              },
              "Remote config: cannot read", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigDefaultFace, AMalformedFileGivesOneWarningAndFailsTheFetch) {
  data.Write("remote_config.json", R"({"AllAds": tru)");
  Chain chain = RunChain();
  // Unlike a missing file, which counts as a successful fetch of nothing, a broken one is a
  // failure.
  EXPECT_EQ(chain.fetch, TaskStatus::Faulted);
  EXPECT_EQ(RemoteConfig::DefaultInstance().info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(Warnings(), 1);
  EXPECT_TRUE(engine::Debug::Contains("is not valid JSON"));
}

TEST_F(RemoteConfigDefaultFace, TheServerFileIsASetting) {
  // The bare file name is looked up in the data dir, where the next line puts it.
  engine::Settings::LoadFromText(R"({"remoteConfigPath": "server.json"})", "test");
  data.Write("server.json", R"({"Greeting": "from the setting"})");
  RunChain();
  EXPECT_EQ(RemoteConfig::DefaultInstance().GetValue("Greeting").StringValue(), "from the setting");
}

}  // namespace
}  // namespace sdk::analytics
