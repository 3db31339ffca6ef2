#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace sdk::analytics {

using ParameterValue = std::variant<std::string, int64_t, double>;

// One named parameter of an analytics event.
struct Parameter {
  std::string name;
  ParameterValue value;

  bool operator==(const Parameter&) const = default;
};

}  // namespace sdk::analytics
