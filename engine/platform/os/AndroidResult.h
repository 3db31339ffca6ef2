#pragma once

#include <string>

namespace engine {

// What a call into the phone's OS answered: fine, or the failure the platform raised, by its
// message (where the phone would throw, the bridge answers this instead).
struct AndroidResult {
  bool ok = true;
  std::string message;

  static AndroidResult Ok() { return {}; }
  static AndroidResult Fail(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace engine
