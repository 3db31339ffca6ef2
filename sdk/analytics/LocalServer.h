#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace sdk::analytics {

// What a fetch from the local server file found.
struct ServerRead {
  bool ok = false;
  std::map<std::string, std::string> values;
};

// The default face's remote-configuration server: a local JSON file holding one object of keys
// and text, number or true/false values. A missing file is a server that holds no values yet: one
// plain line, and the read succeeds with none, so the defaults stand. A file that cannot be read,
// is not a regular file, is too large or is malformed gives one warning and a failed fetch; a key
// with any other kind of value gives one warning and is left out. The file is the player's own:
// it is never moved nor written.
class LocalServer {
 public:
  static ServerRead Read(const std::filesystem::path& file);

  static constexpr std::size_t kMaxBytes = 1u << 20;
};

}  // namespace sdk::analytics
