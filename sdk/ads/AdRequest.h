#pragma once

#include <map>
#include <string>
#include <vector>

namespace sdk::ads {

// One ad request: the network extras ("collapsible" = "bottom" for a collapsible banner) and
// keywords.
struct AdRequest {
  std::map<std::string, std::string> extras;
  std::vector<std::string> keywords;

  // "collapsible=bottom", or empty.
  std::string Describe() const;
};

}  // namespace sdk::ads
