#include "sdk/ads/ConsentState.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "sdk/ads/ConsentBackend.h"
#include "sdk/common/Journal.h"
#include "sdk/common/SideFile.h"
#include "sdk/common/StandIns.h"

namespace sdk::ads {
namespace {

using Json = nlohmann::json;

const SideFile::Owner kOwner{"Consent", "the consent status", "consent is asked for again"};

bool Valid(const Json& root) {
  return root.is_object() && root.contains("status") && root["status"].is_string() &&
         ParseConsentStatus(root["status"].get<std::string>()).has_value();
}

ConsentStatus ReadStored() {
  const std::filesystem::path file = engine::Paths::DataFile(ConsentBackend::kFileName);
  std::optional<Json> root = SideFile::Read(file, kOwner, Valid);
  if (!root) return ConsentStatus::Unknown;
  return ParseConsentStatus((*root)["status"].get<std::string>()).value_or(ConsentStatus::Unknown);
}

void WriteStored(ConsentStatus status) {
  SideFile::Write(engine::Paths::DataFile(ConsentBackend::kFileName),
                  Json{{"status", ToString(status)}}, kOwner);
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
  // Read once before the first write, so a damaged or foreign file is set aside, not overwritten.
  if (!readFromDisk) ReadStored();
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
