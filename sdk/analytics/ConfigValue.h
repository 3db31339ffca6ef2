#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sdk::analytics {

// A typed value handed to the remote configuration (a default, or a server value in tests).
using ConfigVariant = std::variant<std::string, bool, int64_t, double>;

// Where a remote value came from: nowhere (the key is unknown), the defaults, or the server.
enum class ValueSource { Static, Default, Remote };

// One remote-configuration value. The SDK keeps every value as text and reads it on demand.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string text, ValueSource source);

  const std::string& StringValue() const { return text_; }
  // "true", "1", "yes", "y", "on" in any case, blanks around allowed; anything else is false.
  bool BoolValue() const;
  // A decimal integer; a decimal number is cut towards zero; anything else is 0.
  int64_t LongValue() const;
  // A decimal number; anything else is 0.
  double DoubleValue() const;
  ValueSource source() const { return source_; }

  // The text the SDK keeps for a typed value: "true"/"false", decimals, the shortest exact double.
  static std::string ToText(const ConfigVariant& value);

 private:
  std::string text_;
  ValueSource source_ = ValueSource::Static;
};

}  // namespace sdk::analytics
