/*
 * Reads a JSON object from a file and flattens it into a map from key to text. Read leaves at the
 * first fault with a default ServerRead, whose ok is false; only past the object check does it
 * build one with ok true.
 */
#include "sdk/analytics/LocalServer.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Debug.h"
#include "engine/platform/TextFile.h"
#include "sdk/analytics/ConfigValue.h"

namespace sdk::analytics {
namespace {

using Json = nlohmann::json;

// The parser's words without the text it last read, which may be a value of the file.
std::string ParseFault(const Json::exception& error) {
  std::string what = error.what();
  std::size_t start = what.find("] ");
  if (start != std::string::npos) what = what.substr(start + 2);
  std::size_t read = what.find("; last read:");
  if (read != std::string::npos) what.resize(read);
  return what;
}

// Objects, arrays and null answer false and leave the text untouched. The integer test comes
// before is_number, which is true for integers as well: 5 is written as an integer, 5.0 as a
// double.
bool ToText(const Json& value, std::string& text) {
  if (value.is_string()) {
    text = value.get<std::string>();
  } else if (value.is_boolean()) {
    text = ConfigValue::ToText(value.get<bool>());
  } else if (value.is_number_integer()) {
    text = ConfigValue::ToText(value.get<int64_t>());
  } else if (value.is_number()) {
    text = ConfigValue::ToText(value.get<double>());
  } else {
    return false;
  }
  return true;
}

}  // namespace

ServerRead LocalServer::Read(const std::filesystem::path& path) {
  const engine::TextFile::Result file = engine::TextFile::Read(path);
  const std::string name = path.string();
  if (file.status == engine::TextFile::Status::Missing) return {};
  if (!file.ok()) {
    engine::Debug::LogWarning("Remote config: " + name + " " + file.fault + "; the fetch fails");
    return {};
  }
  const std::string& text = file.text;
  Json root;
  try {
    // The last two arguments make a syntax error throw and let the file contain comments.
    root = Json::parse(text, nullptr, true, true);
  } catch (const Json::exception& e) {
    engine::Debug::LogWarning("Remote config: " + name + " is not valid JSON (" + ParseFault(e) +
                              "); the fetch fails");
    return {};
  }
  if (!root.is_object()) {
    engine::Debug::LogWarning("Remote config: " + name +
                              " must hold one JSON object of values; the fetch fails");
    return {};
  }
  // An empty object is still a successful read with no values.
  ServerRead read{true, {}};
  for (const auto& [key, value] : root.items()) {
    std::string valueText;
    if (ToText(value, valueText)) {
      read.values[key] = std::move(valueText);
    } else {
      engine::Debug::LogWarning("Remote config: " + name + ": " + key +
                                " must be a text, a number or true/false; left out");
    }
  }
  return read;
}

}  // namespace sdk::analytics
