#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "sdk/ads/FormError.h"

namespace sdk::ads {

// A loaded consent form. Shown, it stays on screen until the player dismisses it (the test, in
// the scripted face: ConsentBackend::DismissForm; by itself after a few seconds, with consent
// given, in the default face). A form shows once.
class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
 public:
  // Exactly one of the two is set.
  using LoadCallback =
      std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;

  static void Load(LoadCallback done);
  void Show(std::function<void(std::optional<FormError>)> onDismissed);
  bool shown() const { return shown_.load(); }

 private:
  std::atomic<bool> shown_{false};
};

}  // namespace sdk::ads
