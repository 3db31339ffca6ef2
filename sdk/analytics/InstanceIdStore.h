#pragma once

#include <string>

namespace sdk::analytics {

// The default face's app-instance identifier: made once and kept in the data dir, so it stays the
// same from one run to the next. A damaged file gives one warning and a new identifier.
class InstanceIdStore {
 public:
  static std::string LoadOrCreate();
};

}  // namespace sdk::analytics
