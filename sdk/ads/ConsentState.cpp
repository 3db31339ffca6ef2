/*
 * Holds the consent status in memory and, in the default face, mirrors it to a JSON file in the
 * data dir. Status() reads that file once, on first use, and SetStatus() overwrites both copies. A
 * form on screen ends through Dismiss(), which stores the new status and then runs the waiting
 * callback. The mutex is not recursive, so Dismiss() releases it before it calls SetStatus().
 */
#include "sdk/ads/ConsentState.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/platform/Debug.h"
#include "engine/platform/Paths.h"
#include "sdk/ads/ConsentBackend.h"
#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"

namespace sdk::ads {
namespace {

using Json = nlohmann::json;

// A missing file gives Unknown silently; one that cannot be parsed or holds an unrecognised status
// gives Unknown with a warning, so {"status":"Maybe"} is reported as damaged.
ConsentStatus ReadStored() {
  const std::filesystem::path file = engine::Paths::DataFile(ConsentBackend::kFileName);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return ConsentStatus::Unknown;
  std::ifstream in(file, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  // With exceptions off, bad JSON yields a discarded value, which fails the is_object() test
  // below.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_object() && root.contains("status") && root["status"].is_string()) {
    if (auto status = ParseConsentStatus(root["status"].get<std::string>())) return *status;
  }
  engine::Debug::LogWarning("Consent: " + file.string() +
                            " is damaged; consent is asked for again");
  return ConsentStatus::Unknown;
}

void WriteStored(ConsentStatus status) {
  const std::filesystem::path file = engine::Paths::DataFile(ConsentBackend::kFileName);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << Json{{"status", ToString(status)}}.dump() << '\n';
  if (!out)
    engine::Debug::LogWarning("Consent: cannot keep the consent status in " + file.string());
}

}  // namespace

ConsentState& ConsentState::Get() {
  static ConsentState s;
  static const bool registered = [] {
    StandIns::AddResetHandler("sdk.consent", [] { s.Clear(); });
    return true;
  }();
  (void)registered;
  StandIns::Install();
  return s;
}

void ConsentState::Clear() {
  update.Reset();
  formLoad.Reset();
  std::lock_guard lock(mutex);
  stored = ConsentStatus::Unknown;
  // The file itself stays, so the next Status() in the default face reads it again.
  readFromDisk = false;
  statusAfterUpdate.reset();
  formAvailable.reset();
  updated = false;
  showing.reset();
  onDismissed = nullptr;
}

ConsentStatus ConsentState::Status() {
  std::lock_guard lock(mutex);
  if (StandIns::defaultFace() && !readFromDisk) {
    readFromDisk = true;
    stored = ReadStored();
  }
  return stored;
}

void ConsentState::SetStatus(ConsentStatus status) {
  std::lock_guard lock(mutex);
  stored = status;
  if (!StandIns::defaultFace()) return;
  // Keeps a later Status() from reading the file over the value just set.
  readFromDisk = true;
  WriteStored(status);
}

void ConsentState::Dismiss(const std::shared_ptr<ConsentForm>& form, ConsentStatus statusAfter,
                           std::optional<FormError> error) {
  std::function<void(std::optional<FormError>)> done;
  {
    std::lock_guard lock(mutex);
    // A second dismissal of the same form, or one for another form, stops here, so the callback is
    // not run twice.
    if (!form || showing != form) return;
    showing.reset();
    done = std::move(onDismissed);
    onDismissed = nullptr;
  }
  if (!error) SetStatus(statusAfter);
  Journal::Record("consent", "Dismissed", error ? error->ToString() : ToString(statusAfter));
  if (done) done(error);
}

}  // namespace sdk::ads
