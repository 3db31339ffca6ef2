#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/InitializationStatus.h"
#include "sdk/ads/LoadOutcome.h"
#include "sdk/ads/ShowScript.h"
#include "sdk/common/Script.h"

namespace sdk::ads {

// Everything the ads stand-in holds. Containers are guarded by `mutex`.
struct AdsState {
  static constexpr unsigned kFillSeed = 20240611;

  // Installs the stand-ins and this state's reset step on first use.
  static AdsState& Get();
  void Clear();

  std::atomic<bool> mainThreadEvents{false};
  std::atomic<bool> initialized{false};
  Script<InitializationStatus> initialization{InitializationStatus::AllReady()};

  std::mutex mutex;
  std::map<std::string, std::deque<Reply<LoadOutcome>>> loads;
  Reply<LoadOutcome> standingLoad{LoadOutcome::Filled(), Timing::NextFrame(), true};
  std::map<std::string, std::deque<ShowScript>> shows;
  std::map<AdFormat, ShowScript> standingShows;
  std::vector<LoadRequestRecord> requests;
  std::optional<OnScreenAd> onScreen;
  uint64_t nextResponse = 1;
  std::minstd_rand fillRandom{kFillSeed};
};

}  // namespace sdk::ads
