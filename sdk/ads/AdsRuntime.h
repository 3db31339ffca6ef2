#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/Ad.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/FullScreenAd.h"
#include "sdk/ads/LoadOutcome.h"
#include "sdk/ads/ShowScript.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "sdk/common/Timing.h"

namespace sdk::ads {

// How the ads stand-in serves requests and runs shows, shared by every ad class.
class AdsRuntime {
 public:
  struct LoadPlan {
    LoadOutcome outcome;
    Timing timing;
  };

  // Records the request and picks its outcome; none when the request gets no answer.
  static std::optional<LoadPlan> PlanLoad(AdFormat format, const std::string& adUnitId,
                                          const AdRequest& request);
  static ShowScript PlanShow(AdFormat format, const std::string& adUnitId);
  // Raises an ad event: posted to the main thread when the game asked for it, else at once.
  static void Raise(std::function<void()> event);
  static void AttachResponse(Ad& ad, const Fill& fill);
  static void RecordPaid(Ad& ad, const AdValue& value);
  // "interstitial unit-id"
  static std::string Describe(const Ad& ad);
  static std::string Describe(AdFormat format, const std::string& adUnitId);

  template <class T>
  static void LoadFullScreen(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                             typename T::LoadCallback done);
  static void Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward);
  // The first sight of a loaded banner or native ad: its impression and paid steps.
  static void RunSeen(const std::shared_ptr<Ad>& ad);

 private:
  static void MarkLoaded(FullScreenAd& ad);
};

template <class T>
void AdsRuntime::LoadFullScreen(AdFormat format, const std::string& adUnitId,
                                const AdRequest& request, typename T::LoadCallback done) {
  std::optional<LoadPlan> plan = PlanLoad(format, adUnitId, request);
  if (!plan) return;
  Dispatcher::Schedule(
      plan->timing, [format, adUnitId, outcome = plan->outcome, done = std::move(done)] {
        if (outcome.error) {
          Journal::Record("ads", "LoadFailed",
                          Describe(format, adUnitId) + ": " + outcome.error->ToString());
          Raise([done, error = *outcome.error] {
            if (done) done(nullptr, error);
          });
          return;
        }
        auto ad = std::make_shared<T>(adUnitId);
        AttachResponse(*ad, *outcome.fill);
        MarkLoaded(*ad);
        Journal::Record("ads", "Loaded", Describe(*ad) + " from " + outcome.fill->adSourceName);
        Raise([done, ad] {
          if (done) done(ad, std::nullopt);
        });
      });
}

}  // namespace sdk::ads
