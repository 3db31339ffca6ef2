#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Where the game keeps its data: $XDG_DATA_HOME/cockpit-drive, else
// $HOME/.local/share/cockpit-drive. `--data-dir` and tests point it elsewhere.
class Paths {
 public:
  // The data dir, created on demand (a failure to create it is warned about once per dir).
  static std::filesystem::path DataDir();
  static std::filesystem::path DataFile(std::string_view name);

  static void SetDataDir(const std::filesystem::path& dir);
  // Back to the environment's dir.
  static void ResetDataDir();

  static std::filesystem::path DefaultDataDir();
};

}  // namespace engine
