/*
 * Picks the directory for the game's data and joins file names onto it. A dir set with SetDataDir
 * wins over the environment, and it shares one mutex with the set of dirs already warned about.
 * Without an override the environment is read again on each DataDir call, so a changed variable
 * moves the data dir at once.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "engine/platform/Debug.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::optional<std::filesystem::path> overridden;
  std::set<std::filesystem::path> warned;
};

State& state() {
  static State s;
  return s;
}

// The base-directory rules ignore relative values, so we do too.
std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

}  // namespace

std::filesystem::path Paths::DefaultDataDir() {
  if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME")) return *xdg / "cockpit-drive";
  if (auto home = AbsoluteFromEnv("HOME")) return *home / ".local" / "share" / "cockpit-drive";
  return std::filesystem::current_path() / "cockpit-drive-data";
}

std::filesystem::path Paths::DataDir() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // DefaultDataDir takes no lock of its own, so it can be called with the mutex held.
  std::filesystem::path dir = s.overridden ? *s.overridden : DefaultDataDir();
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error && s.warned.insert(dir).second) {
    Debug::LogWarning("Paths: cannot create the data dir " + dir.string() + ": " + error.message());
  }
  return dir;
}

std::filesystem::path Paths::DataFile(std::string_view name) {
  // An absolute name would replace the data dir, since that is how path's / operator joins.
  return DataDir() / name;
}

void Paths::SetDataDir(const std::filesystem::path& dir) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.overridden = dir;
}

void Paths::ResetDataDir() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.overridden.reset();
}

}  // namespace engine
