/*
 * Turns the argument list into a CommandLine, with CLI11 doing the parsing, help and error text.
 * Parse registers the plain options and the autoplay subcommand with their target fields, then
 * runs the parser, which writes straight into those fields. Values that need a decision afterwards
 * pass through Parsed, and FinishAutoplay settles them once it is known that autoplay was named. A
 * parse that ends early, for help or a fault, is reported through exitStatus instead of an
 * exception.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "engine/platform/Paths.h"

namespace app {
namespace {

// An empty path would quietly mean the current dir or the default one; the player meant one.
const CLI::Validator kNotEmpty(
    [](std::string& value) { return value.empty() ? std::string("must not be empty") : ""; }, "",
    "NOT EMPTY");

std::string DefaultDataDirText() {
  return engine::Paths::DefaultDataDir().string();
}

// Holds what cannot go straight into AutoplayOptions: the mode as text, the seed as a plain
// number, and the options whose count() tells "given" from "left out". The pointers belong to the
// CLI::App, so they are valid only while it lives.
struct Parsed {
  std::string mode = "main";
  int32_t seed = 0;
  CLI::Option* seedOption = nullptr;
  CLI::Option* autoplaySettings = nullptr;
  CLI::Option* autoplayDataDir = nullptr;
};

void AddPlayOptions(CLI::App& cli, CommandLine& line) {
  // default_str changes only the help text: without the option the path stays empty, and an empty
  // path is what selects the default later.
  cli.add_option("--settings", line.settingsPath, "settings.json to read")
      ->check(kNotEmpty)
      ->default_str("settings.json in the data dir");
  cli.add_option("--data-dir", line.dataDir, "where the game keeps its data")
      ->check(kNotEmpty)
      ->default_str(DefaultDataDirText());
  cli.add_option("--frames", line.frames, "frames to run before exiting (0: until quit)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
}

CLI::App* AddAutoplay(CLI::App& cli, CommandLine& line, Parsed& parsed) {
  AutoplayOptions& options = line.autoplay;
  CLI::App* autoplay = cli.add_subcommand(
      "autoplay",
      "Plays levels by itself, headless and faster than real time, from the stored progress. "
      "Exits 0 once they are won, 1 when it gives up on a level, is stopped (SIGINT, SIGTERM) or "
      "cannot save its events, 2 when it cannot start");
  // A later value wins, so a wrapper's defaults can be overridden on its command line.
  autoplay->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Options copy option_defaults when they are added, so the policy has to be set before this
  // first one. With it, "--levels 3 --levels 5" plays 5 levels.
  autoplay->add_option("--mode", parsed.mode, "the mode to play")
      ->check(CLI::IsMember({"main", "challenge"}))
      ->capture_default_str();
  autoplay->add_option("--levels", options.levels, "levels to win")
      ->check(CLI::Range(1, 100000))
      ->capture_default_str();
  parsed.seedOption = autoplay->add_option("--seed", parsed.seed,
                                           "seed of the game's randomness (drawn and reported when "
                                           "not given)");
  // No kNotEmpty here, unlike the paths below: an empty value is accepted and means no event
  // output.
  autoplay->add_option("--events", options.eventsPath,
                       "write every analytics event as '<game seconds> <name>' to this file "
                       "('-': standard output; none when not given)");
  parsed.autoplaySettings =
      autoplay->add_option("--settings", options.settingsPath, "settings.json to read")
          ->check(kNotEmpty)
          ->default_str("settings.json in the data dir");
  parsed.autoplayDataDir =
      autoplay->add_option("--data-dir", options.dataDir, "where the game keeps its data")
          ->check(kNotEmpty)
          ->default_str(DefaultDataDirText());
  autoplay->add_flag("--fresh", options.fresh,
                     "start from an empty data dir (a temporary one, removed at the end, unless "
                     "--data-dir names an empty one)");
  autoplay->add_flag("--verbose", options.verbose, "echo the whole game console to stderr");
  autoplay->add_flag("--offline", options.offline,
                     "the phone reports no network from the start (default: online, the "
                     "connectivity probe fetching a page autoplay serves on 127.0.0.1)");
  autoplay
      ->add_option("--resume-every", options.resumeEvery,
                   "every SECONDS of game time, send the app to the background and bring it "
                   "back one frame later (0: never)")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  return autoplay;
}

// The autoplay's own values, with those given before its name where it has none.
void FinishAutoplay(CommandLine& line, const Parsed& parsed) {
  AutoplayOptions& options = line.autoplay;
  // IsMember has already rejected other words, so the else branch can only be "main".
  options.mode =
      parsed.mode == "challenge" ? AutoplayOptions::Mode::Challenge : AutoplayOptions::Mode::Main;
  // The count decides, not the value: "--seed 0" is a real seed, while no --seed leaves the
  // optional empty and the run draws one.
  if (parsed.seedOption->count() > 0) options.seed = parsed.seed;
  // For example, "--data-dir a autoplay --settings s" runs with data dir a and settings s. An
  // inherited data dir counts as named for --fresh too, so it must then be empty.
  if (parsed.autoplaySettings->count() == 0) options.settingsPath = line.settingsPath;
  if (parsed.autoplayDataDir->count() == 0) options.dataDir = line.dataDir;
}

}  // namespace

CommandLine CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                               std::ostream& err) {
  CommandLine line;
  Parsed parsed;
  CLI::App cli{
      "Cockpit Drive: a cockpit-view driving game. Exit statuses: 0 done, 1 the "
      "autoplay gave up, 2 bad options or cannot start"};
  AddPlayOptions(cli, line);
  CLI::App* autoplay = AddAutoplay(cli, line, parsed);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 has its own codes for each fault; ours are one set for every way the run ends.
    const int status = cli.exit(error, out, err);
    // Help also arrives as a ParseError, with the Success code. The command is still Play at this
    // point, even for a fault in autoplay's options, so callers must look at exitStatus first.
    line.exitStatus = status == static_cast<int>(CLI::ExitCodes::Success) ? kOk : kCannotStart;
    return line;
  }
  // The subcommand converts to true only if it was named on the command line.
  if (!*autoplay) return line;
  line.command = Command::Autoplay;
  FinishAutoplay(line, parsed);
  return line;
}

}  // namespace app
