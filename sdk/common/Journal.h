#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

struct JournalEntry {
  uint64_t sequence = 0;
  std::string sdk;     // "analytics", "remoteconfig", "ads", "consent", "attribution", ...
  std::string call;    // "LogEvent", "Load", "Opened" ...
  std::string detail;  // never a key or a secret
  bool mainThread = true;

  // "call: detail", or just "call".
  std::string ToString() const;
};

// Every call, event and record the stand-ins saw, in order, across all of them. Thread-safe.
// Keeps the latest kCapacity entries.
class Journal {
 public:
  static void Record(std::string_view sdk, std::string_view call, std::string_view detail = {});

  static std::vector<JournalEntry> Entries();
  static std::vector<JournalEntry> Entries(std::string_view sdk);
  // ToString() of every entry of one stand-in.
  static std::vector<std::string> Lines(std::string_view sdk);
  static std::size_t Count(std::string_view sdk, std::string_view call);
  static bool Contains(std::string_view fragment);
  static void Clear();

  static constexpr std::size_t kCapacity = 50000;
};

}  // namespace sdk
