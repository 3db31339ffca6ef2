#include <gtest/gtest.h>

#include "content/scenes/Services.h"
#include "engine/platform/Debug.h"
#include "engine/testing/LogLines.h"
#include "engine/testing/Stepper.h"
#include "game/AdMob/AppOpenedAd.h"
#include "game/Monetization/AdsManager.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace {

using namespace admob_test;
using Mirthwood::Monetization::AdsManager;

// The services as shipped, online through the pinned detector, until their post-initialisation
// list has loaded an app-open ad. The resume hook hands the return to the ads facade, so these
// run once the facade's resume show is built; until then they say so and skip.
class AppOpenResume : public ::testing::Test {
 protected:
  AppOpenResume() : stepper(0.05) {
    SetOnline(false);  // no probe reaches the web
    content::BuildServices();
    SetOnline(true);
  }

  void SetUp() override {
    ASSERT_TRUE(AdsManager::Instance);
    ASSERT_TRUE(AdManager::Main);
    // With nothing loaded yet the facade's resume show says so.
    AdsManager::Instance->Show_AppOpen();
    ASSERT_EQ(engine::testing::WarningCount("App Open Not Available"), 1);
    ASSERT_TRUE(stepper.StepUntil([] { return AdManager::Main->IsAppOpenAvailable(-1); }, 30.0));
    engine::Debug::ClearLines();
  }

  void TearDown() override { AdsManager::app_state_change_check = false; }

  // The player leaves the app and comes back.
  void LeaveAndReturn() {
    stepper.Pause();
    stepper.Step();
    stepper.Resume();
    stepper.Step();
  }
  bool Shown(double within) {
    return stepper.StepUntil([] { return CountLine("Admob - Showing App Open Ad") > 0; }, within);
  }

  engine::testing::Stepper stepper;
};

TEST_F(AppOpenResume, AReturnToTheAppShowsTheLoadedAppOpenAdThroughTheFacade) {
  LeaveAndReturn();
  EXPECT_TRUE(Shown(10.0));
}

TEST_F(AppOpenResume, NothingHappensWhileTheFacadeSaysTheAppStateChangeIsItsOwn) {
  AdsManager::app_state_change_check = true;
  LeaveAndReturn();
  EXPECT_FALSE(Shown(10.0));
  EXPECT_TRUE(AdManager::Main->IsAppOpenAvailable(-1));
}

TEST_F(AppOpenResume, GoingToTheBackgroundAloneShowsNothing) {
  stepper.Pause();
  EXPECT_FALSE(Shown(10.0));
}

}  // namespace
