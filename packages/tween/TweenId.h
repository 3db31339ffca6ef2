#pragma once

#include <string>
#include <variant>

namespace tween {

// The id a tween is tagged with, a number or a text; an empty id matches nothing.
class TweenId {
 public:
  TweenId() = default;
  TweenId(int id) : value_(id) {}
  TweenId(std::string id) : value_(std::move(id)) {}
  TweenId(const char* id) : value_(std::string(id ? id : "")) {}

  bool empty() const { return std::holds_alternative<std::monostate>(value_); }

  bool operator==(const TweenId& other) const = default;

 private:
  std::variant<std::monostate, int, std::string> value_;
};

}  // namespace tween
