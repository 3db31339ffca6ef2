/*
 * Writes a request as one line, extras sorted by key before keywords in their given order: a=1 b=2
 * #x #y.
 */
#include "sdk/ads/AdRequest.h"

namespace sdk::ads {

std::string AdRequest::Describe() const {
  std::string text;
  for (const auto& [key, value] : extras) text += (text.empty() ? "" : " ") + key + "=" + value;
  for (const auto& word : keywords) text += (text.empty() ? "#" : " #") + word;
  return text;
}

}  // namespace sdk::ads
