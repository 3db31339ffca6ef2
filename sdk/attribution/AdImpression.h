#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace sdk::attribution {

using CustomValue = std::variant<std::string, double, int64_t, bool>;

// One ad-impression record for the attribution service; the field names are the service's own.
struct AdImpression {
  std::string ad_platform;
  std::string mediation_platform;
  std::string ad_appid;
  std::string ad_id;
  int32_t ad_type = 0;
  double ad_ecpm = 0.0;
  std::string currency_type;
  bool is_rendered = false;
  std::map<std::string, CustomValue> customProperties;
  std::string checkId;
};

}  // namespace sdk::attribution
