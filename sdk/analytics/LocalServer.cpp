#include "sdk/analytics/LocalServer.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/Debug.h"
#include "engine/platform/SafeFile.h"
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

// The file's text; nothing when it is missing (`missing` is then set, with a plain line) or when
// it cannot serve as the server (with one warning).
std::optional<std::string> ServerText(const std::filesystem::path& file, bool& missing) {
  const std::string name = file.string();
  engine::SafeRead read = engine::SafeFile::Read(file, LocalServer::kMaxBytes);
  switch (read.status) {
    case engine::SafeReadStatus::Ok:
      return std::move(read.text);
    case engine::SafeReadStatus::Missing:
      missing = true;
      engine::Debug::Log("Remote config: " + name + " not found; the defaults stand");
      return std::nullopt;
    case engine::SafeReadStatus::NotRegular:
      engine::Debug::LogWarning("Remote config: " + name + " is " + read.fault +
                                ", not a file of values; the fetch fails");
      return std::nullopt;
    case engine::SafeReadStatus::TooLarge:
      engine::Debug::LogWarning("Remote config: " + name + " is " + read.fault +
                                "; the fetch fails");
      return std::nullopt;
    case engine::SafeReadStatus::Unreadable:
      break;
  }
  engine::Debug::LogWarning("Remote config: cannot read " + name + " (" + read.fault +
                            "); the fetch fails");
  return std::nullopt;
}

}  // namespace

ServerRead LocalServer::Read(const std::filesystem::path& file) {
  const std::string name = file.string();
  bool missing = false;
  std::optional<std::string> text = ServerText(file, missing);
  // A server that holds no values yet answers a successful fetch with none.
  if (!text) return {missing, {}};
  Json root;
  try {
    root = Json::parse(*text, nullptr, true, true);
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
