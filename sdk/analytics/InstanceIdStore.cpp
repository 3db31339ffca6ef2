/*
 * Hands out one identifier for the current data file, kept in shared state and on disk.
 * LoadOrCreate tries the memory copy, then the file, then makes a new one. It holds the mutex
 * throughout, so concurrent first callers get the same identifier.
 */
#include "sdk/analytics/InstanceIdStore.h"

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/platform/Paths.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/common/SideFile.h"

namespace sdk::analytics {
namespace {

using Json = nlohmann::json;

struct State {
  std::mutex mutex;
  std::filesystem::path file;
  std::string id;
};

State& state() {
  static State s;
  return s;
}

const SideFile::Owner kOwner{"Analytics", "the app-instance identifier",
                             "a new app-instance identifier is made"};

std::string NewId() {
  std::random_device device;
  std::mt19937_64 random((uint64_t(device()) << 32) ^ device());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Sixteen divides the generator's 2^64 range evenly, so the remainder favours no digit.
  for (int i = 0; i < 32; ++i) id += kHex[random() % 16];
  return id;
}

// An empty identifier must not pass, because LoadOrCreate takes an empty s.id as not loaded yet.
bool Valid(const Json& root) {
  return root.is_object() && root.contains("appInstanceId") && root["appInstanceId"].is_string() &&
         !root["appInstanceId"].get<std::string>().empty();
}

}  // namespace

std::string InstanceIdStore::LoadOrCreate() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const std::filesystem::path file = engine::Paths::DataFile(AnalyticsBackend::kInstanceFileName);
  // The path is compared too, so a changed data file is read afresh instead of answering with the
  // old identifier.
  if (s.file == file && !s.id.empty()) return s.id;
  s.file = file;
  if (std::optional<Json> stored = SideFile::Read(file, kOwner, Valid)) {
    s.id = (*stored)["appInstanceId"].get<std::string>();
    return s.id;
  }
  s.id = NewId();
  SideFile::Write(file, Json{{"appInstanceId", s.id}}, kOwner);
  return s.id;
}

void InstanceIdStore::Forget() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.file.clear();
  s.id.clear();
}

}  // namespace sdk::analytics
