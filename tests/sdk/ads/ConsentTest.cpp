/*
 * Plays a whole consent conversation, from the status update through loading and showing the form
 * to its dismissal, and checks the path taken and the status left behind. A small flow object
 * chains the steps, each started from the completion of the one before, and writes a line for each
 * stage. The first tests script the backend's answers and move frames by hand; the last two switch
 * to the default face, where work runs on workers and the status is kept in a file. Scripts are
 * set before the flow begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Stepper.h"
#include "sdk/ads/ConsentBackend.h"
#include "sdk/ads/ConsentForm.h"
#include "sdk/ads/ConsentInformation.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/StandIns.h"
#include "tests/sdk/TempDataDir.h"

namespace sdk::ads {
namespace {

// The steps the game takes: update, then, when required and available, load and show the form.
struct ConsentFlow {
  std::vector<std::string> steps;
  // Kept after the dismissal so a test can try to show the same form a second time.
  std::shared_ptr<ConsentForm> form;
  bool concluded = false;

  // The nested callbacks capture this flow, so it must stay alive and in place until it concludes
  // or nothing more can answer. Each early return ends the chain with its own last line, which is
  // how tests tell one ending from another.
  void Begin() {
    steps.push_back("status " + ToString(ConsentInformation::consentStatus()));
    ConsentInformation::Update({}, [this](std::optional<FormError> error) {
      if (error) return Conclude("update failed: " + error->message);
      // Read again here because the update may have changed it since the first line was written.
      const ConsentStatus status = ConsentInformation::consentStatus();
      steps.push_back("updated " + ToString(status));
      if (status != ConsentStatus::Required) return Conclude("no form needed");
      if (!ConsentInformation::IsConsentFormAvailable()) return Conclude("no form available");
      ConsentForm::Load([this](std::shared_ptr<ConsentForm> loaded, std::optional<FormError> e) {
        if (e) return Conclude("load failed: " + e->message);
        form = loaded;
        steps.push_back("showing");
        form->Show([this](std::optional<FormError> dismissError) {
          Conclude(dismissError ? "dismissed with " + dismissError->message : "dismissed");
        });
      });
    });
  }
  // Each ending of the flow passes through here, so the last step is its outcome and the flag
  // tells a finished flow from one still waiting.
  void Conclude(const std::string& how) {
    steps.push_back(how);
    concluded = true;
  }
};

TEST(Consent, RequiredThenTheFormIsShownDismissedAndConsentObtained) {
  engine::testing::Stepper stepper;
  ConsentBackend::SetStatusAfterUpdate(ConsentStatus::Required);
  ConsentFlow flow;
  flow.Begin();
  // Five frames are enough for update, load and show. The flow then stops at "showing", since
  // nothing but a dismissal can move it on.
  stepper.Step(5);
  EXPECT_EQ(flow.steps,
            (std::vector<std::string>{"status Unknown", "updated Required", "showing"}));
  EXPECT_TRUE(ConsentBackend::FormShowing());
  EXPECT_FALSE(flow.concluded) << "the form waits for the player";

  // The dismissal is requested here, but its callback arrives with the next step, which is why the
  // flow is checked on both sides of it.
  ConsentBackend::DismissForm();
  EXPECT_FALSE(flow.concluded);
  stepper.Step();
  EXPECT_TRUE(flow.concluded);
  EXPECT_EQ(flow.steps.back(), "dismissed");
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Obtained);
  EXPECT_TRUE(ConsentInformation::CanRequestAds());
  EXPECT_FALSE(ConsentBackend::FormShowing());

  bool again = false;
  // The callback sets the flag only for the already-shown error, so a second successful show or
  // any other error fails the test.
  flow.form->Show(
      [&](std::optional<FormError> e) { again = e && e->code == FormError::kFormAlreadyShown; });
  stepper.Step();
  EXPECT_TRUE(again) << "a form shows once";
}

TEST(Consent, EveryOtherRoadConcludes) {
  struct Case {
    const char* name;
    std::function<void()> script;
    const char* last;
    ConsentStatus status;
  };
  // The texts in the third column are the flow's own last lines, so a case fails if it ends by a
  // different branch, even when the status happens to match.
  const Case cases[] = {
      {"not required", [] {}, "no form needed", ConsentStatus::NotRequired},
      {"obtained earlier",
       [] {
         ConsentBackend::SetStoredStatus(ConsentStatus::Obtained);
         ConsentBackend::SetStatusAfterUpdate(ConsentStatus::Obtained);
       },
       "no form needed", ConsentStatus::Obtained},
      {"update error", [] { ConsentBackend::Update().Push(FormError::NetworkError()); },
       "update failed: Network error.", ConsentStatus::Unknown},
      {"no form",
       [] {
         ConsentBackend::SetStatusAfterUpdate(ConsentStatus::Required);
         ConsentBackend::SetFormAvailable(false);
       },
       "no form available", ConsentStatus::Required},
      {"form load error",
       [] {
         ConsentBackend::SetStatusAfterUpdate(ConsentStatus::Required);
         ConsentBackend::FormLoad().Push(FormError{FormError::kInternalError, "broken form"});
       },
       "load failed: broken form", ConsentStatus::Required},
  };
  for (const Case& c : cases) {
    // A fresh stepper comes before each script. The update error case expects Unknown straight
    // after a case that ended in Obtained, so no status or queued answer may carry over between
    // rounds.
    engine::testing::Stepper stepper;
    c.script();
    ConsentFlow flow;
    flow.Begin();
    stepper.Step(5);
    EXPECT_TRUE(flow.concluded) << c.name;
    EXPECT_EQ(flow.steps.back(), c.last) << c.name;
    EXPECT_EQ(ConsentInformation::consentStatus(), c.status) << c.name;
  }
}

TEST(Consent, ADismissalWithAnErrorLeavesTheStatusAndAnUpdateMayNeverAnswer) {
  engine::testing::Stepper stepper;
  ConsentBackend::SetStatusAfterUpdate(ConsentStatus::Required);
  ConsentFlow flow;
  flow.Begin();
  stepper.Step(5);
  // A form closed with an error still concludes the flow, but consent was not given, so the status
  // stays Required and a later run would ask again.
  ConsentBackend::DismissFormWithError({FormError::kInternalError, "closed by the system"});
  stepper.Step();
  EXPECT_EQ(flow.steps.back(), "dismissed with closed by the system");
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Required);

  // The flow has no timeout of its own: an update without an answer leaves it open however many
  // frames pass.
  ConsentBackend::Update().PushNoAnswer();
  ConsentFlow silent;
  silent.Begin();
  stepper.Step(50);
  EXPECT_FALSE(silent.concluded);
}

TEST(ConsentDefaultFace, TheFormDismissesItselfOnAWorkerAndTheStatusOutlivesARestart) {
  testing::TempDataDir data;
  // At 0.25 s a step, a form that stays up for 1 s needs about four steps; the 5 s limit below
  // allows twenty.
  engine::testing::Stepper stepper(0.25);
  engine::Settings::LoadFromText(R"({"consent": {"required": true, "formSeconds": 1}})", "test");
  StandIns::SetFace(Face::Default);
  ConsentFlow flow;
  flow.Begin();
  stepper.StepUntil(
      [&] {
        // The flow's callbacks run on workers here, so pending work is finished before the flag is
        // read.
        Dispatcher::WaitForWorkers();
        return flow.concluded;
      },
      5.0);
  ASSERT_TRUE(flow.concluded);
  EXPECT_EQ(flow.steps, (std::vector<std::string>{"status Unknown", "updated Required", "showing",
                                                  "dismissed"}));
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Obtained);

  // Reset and a new choice of face stand for a restart: what was in memory is gone and the status
  // must come from the file in the temporary directory.
  StandIns::Reset();
  StandIns::SetFace(Face::Default);
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Obtained);
  ConsentFlow next;
  next.Begin();
  // No frame is stepped: waiting for the workers is enough for the update to answer and the flow
  // to end.
  Dispatcher::WaitForWorkers();
  EXPECT_EQ(next.steps.back(), "no form needed");
}

TEST(ConsentDefaultFace, ADamagedStoreGivesOneWarningAndAsksAgain) {
  testing::TempDataDir data;
  engine::testing::Stepper stepper;
  // The text is valid JSON, but the status is a number where a status is expected. It counts as no
  // stored status at all.
  data.Write(ConsentBackend::kFileName, "{\"status\": 7}");
  StandIns::SetFace(Face::Default);
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Unknown);
  // The second read checks that the damage is reported once and not on each query.
  EXPECT_EQ(ConsentInformation::consentStatus(), ConsentStatus::Unknown);
  int warnings = 0;
  for (const auto& line : engine::Debug::Lines()) warnings += line.type == engine::LogType::Warning;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace sdk::ads
