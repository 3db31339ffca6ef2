#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace sdk {

// The small JSON files that the default face keeps in the data dir (the app-instance identifier,
// the consent status). Each is replaced whole through AtomicFile, so the old one stays intact when
// a write fails. A bad file is never destroyed silently:
// - damaged (not JSON, not what its owner expects, empty, too large): one warning, and it is moved
//   aside to "<file>.corrupt" so that a fresh one can be written in its place;
// - not a regular file, unreadable, or impossible to move aside: one warning, and it is left as it
//   is and not written again in this run (the value lives in memory only).
class SideFile {
 public:
  // Names used in the warnings, as in "Consent: ... the consent status ...; consent is asked for
  // again".
  struct Owner {
    std::string label;
    std::string what;
    std::string fallback;
  };

  // The file's contents when it is there and `valid` accepts them; nothing (quietly) when it is
  // missing, nothing with one warning otherwise.
  static std::optional<nlohmann::json> Read(
      const std::filesystem::path& file, const Owner& owner,
      const std::function<bool(const nlohmann::json&)>& valid);
  // False when it could not be written (warned about once per file until a write succeeds).
  static bool Write(const std::filesystem::path& file, const nlohmann::json& value,
                    const Owner& owner);

  static constexpr std::size_t kMaxBytes = 64 * 1024;
};

}  // namespace sdk
