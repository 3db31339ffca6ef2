#pragma once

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
// and text, number or true/false values. A missing file is a failed fetch; a malformed one, or
// one that is not a regular file of at most 1 MiB, gives one warning and a failed fetch; a key with
// any other kind of value gives one warning and is left out.
class LocalServer {
 public:
  static ServerRead Read(const std::filesystem::path& path);
};

}  // namespace sdk::analytics
