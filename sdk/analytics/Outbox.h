#pragma once

#include <cstddef>
#include <string>

namespace sdk::analytics {

// The default face's transport: every accepted event goes to the outbox file named by the
// settings' analyticsOutboxPath, one JSON object a line, appended in the order accepted. Only new
// lines are appended, and a line is either in the file whole or not at all. Lines that cannot be
// written are held in memory, oldest first, and written before the next one; the held lines and
// the file are both bounded, and whatever is dropped to keep them so is warned about.
class Outbox {
 public:
  struct Limits {
    // An append that would take the file past this first trims it to the newest lines.
    std::size_t fileBytes = 4u << 20;
    // What a trim keeps of the newest lines.
    std::size_t keptBytes = 2u << 20;
    // Lines held in memory while the file cannot be written; the oldest go first.
    std::size_t heldLines = 1000;
  };

  static void Append(const std::string& jsonLine);
  // Forgets lines still waiting to be written and goes back to the default limits.
  static void Reset();

  // For tests: limits small enough to reach.
  static void SetLimits(const Limits& limits);
  // Lines waiting to be written.
  static std::size_t held();
};

}  // namespace sdk::analytics
