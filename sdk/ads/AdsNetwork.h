#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/AdValue.h"
#include "sdk/ads/InitializationStatus.h"
#include "sdk/ads/LoadOutcome.h"
#include "sdk/ads/ShowScript.h"
#include "sdk/common/Script.h"

namespace sdk::ads {

struct LoadRequestRecord {
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  AdRequest request;
};

struct OnScreenAd {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  uint64_t serial = 0;
};

// The tests' side of the ads stand-in: per unit, the queue of what its next requests get and of
// what its next shows do, and a record of every request.
//
// Scripted face: a unit with nothing queued fills in the next frame (or as SetStandingLoad says);
// a show with nothing queued runs StandardShow. Default face: queued entries still come first;
// otherwise a request fills after the settings' adsNetwork.fillDelaySeconds (1 s) at the rate
// adsNetwork.fillRate (test units always fill), and a shown full-screen ad stays on screen
// adsNetwork.displaySeconds (3 s) and closes by itself.
class AdsNetwork {
 public:
  static void QueueFill(const std::string& adUnitId, Fill fill = {},
                        Timing timing = Timing::NextFrame());
  static void QueueError(const std::string& adUnitId, AdError error,
                         Timing timing = Timing::NextFrame());
  // The request gets no answer at all.
  static void QueueNoAnswer(const std::string& adUnitId);
  static std::size_t QueuedLoads(const std::string& adUnitId);
  // What a unit with nothing queued gets in the scripted face.
  static void SetStandingLoad(LoadOutcome outcome, Timing timing = Timing::NextFrame());

  static void QueueShow(const std::string& adUnitId, ShowScript script);
  // What an unscripted show of that format runs, in place of StandardShow.
  static void SetStandingShow(AdFormat format, ShowScript script);
  // The show an unscripted show runs in the face in force.
  static ShowScript StandardShow(AdFormat format);
  // The stand-in's paid value for one impression of the format, and its reward.
  static AdValue TypicalValue(AdFormat format);
  static Reward TypicalReward();

  // The SDK's initialisation (standing: InitializationStatus::AllReady() in the next frame).
  static Script<InitializationStatus>& Initialization();

  static std::vector<LoadRequestRecord> Requests();
  // The full-screen ad on display, from opened until closed or failed to show.
  static std::optional<OnScreenAd> OnScreen();
};

}  // namespace sdk::ads
