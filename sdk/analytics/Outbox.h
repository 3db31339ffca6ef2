#pragma once

#include <string>

namespace sdk::analytics {

// The default face's transport: every accepted event goes to the outbox file named by the
// settings' analyticsOutboxPath, one JSON object a line, appended in the order accepted. Lines
// that cannot be written are kept and written before the next one (one warning per file).
class Outbox {
 public:
  static void Append(const std::string& jsonLine);
  // Forgets lines still waiting to be written.
  static void Reset();
};

}  // namespace sdk::analytics
