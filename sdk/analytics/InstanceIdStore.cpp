/*
 * Keeps one random identifier in a small JSON file. LoadOrCreate returns the stored one if it can
 * be read, and otherwise makes one and writes it, all under a process-wide lock.
 */
#include "sdk/analytics/InstanceIdStore.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <system_error>

#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "sdk/analytics/AnalyticsBackend.h"

namespace sdk::analytics {
namespace {

using Json = nlohmann::json;

std::mutex& mutex() {
  static std::mutex m;
  return m;
}

// 32 hex digits carry 128 bits. The generator's range is a multiple of 16, so the remainder
// favours no digit.
std::string NewId() {
  std::random_device device;
  std::mt19937_64 random((uint64_t(device()) << 32) ^ device());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kHex[random() % 16];
  return id;
}

// The stored identifier, empty when there is none or the file is damaged.
std::string Stored(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return {};
  std::ifstream in(file, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  // With exceptions off, broken text parses to a discarded value that is not an object, so it ends
  // at the same warning as a wrong shape or an empty identifier.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_object() && root.contains("appInstanceId") && root["appInstanceId"].is_string()) {
    std::string id = root["appInstanceId"].get<std::string>();
    if (!id.empty()) return id;
  }
  engine::Debug::LogWarning("Analytics: " + file.string() +
                            " is damaged; a new app-instance identifier is made");
  return {};
}

}  // namespace

std::string InstanceIdStore::LoadOrCreate() {
  // Held from the read to the write, so two threads asking first at the same time cannot each make
  // an identifier.
  std::lock_guard lock(mutex());
  const std::filesystem::path file = engine::Paths::DataFile(AnalyticsBackend::kInstanceFileName);
  std::string id = Stored(file);
  if (!id.empty()) return id;
  id = NewId();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << Json{{"appInstanceId", id}}.dump() << '\n';
  // A file that could not be opened leaves the stream failed. The identifier is still returned,
  // but nothing was stored, so the next call makes a different one.
  if (!out)
    engine::Debug::LogWarning("Analytics: cannot keep the app-instance identifier in " +
                              file.string());
  return id;
}

}  // namespace sdk::analytics
