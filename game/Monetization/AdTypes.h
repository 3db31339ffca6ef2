#pragma once

#include <cstdint>

namespace Mirthwood::Monetization {

// The ad network behind a slot. The game has one: the AdMob toolkit.
enum class AD_TYPE : int32_t { ADMOB = 0 };

// The networks of one format's two slots: tried first, and tried when the first has nothing.
struct AD_Type {
  AD_TYPE Main_Ad = AD_TYPE::ADMOB;
  AD_TYPE Fallback_Ad = AD_TYPE::ADMOB;
};

}  // namespace Mirthwood::Monetization
