#pragma once

#include <string>

namespace sdk::analytics {

// The default face's app-instance identifier: made once and kept in the data dir, so it stays the
// same from one run to the next, and the same for the whole run even when it cannot be kept. A
// damaged file gives one warning and a new identifier (the file is kept aside, see SideFile).
class InstanceIdStore {
 public:
  static std::string LoadOrCreate();
  // Forgets the identifier held for this run (the stand-ins' reset; the file stays).
  static void Forget();
};

}  // namespace sdk::analytics
