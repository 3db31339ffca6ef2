/*
 * Converts configuration values between typed form and the text they are kept as. ToText writes
 * the text once, when a value is handed in; the readers parse it again on each call and fall back
 * to false or 0 instead of failing. The numeric readers share one strict parser that accepts a
 * text only if it is used up to its last character.
 */
#include "sdk/analytics/ConfigValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace sdk::analytics {
namespace {

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// from_chars takes neither leading blanks nor a plus sign, so both are removed first. It does
// accept "inf" and "nan", which the isfinite test turns down, and it stops quietly at "12" in
// "12px", which the end test catches.
bool ParseDouble(std::string_view text, double& out) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

ConfigValue::ConfigValue(std::string text, ValueSource source)
    : text_(std::move(text)), source_(source) {}

bool ConfigValue::BoolValue() const {
  std::string lower(Trim(text_));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "true" || lower == "1" || lower == "yes" || lower == "y" || lower == "on";
}

int64_t ConfigValue::LongValue() const {
  std::string_view text = Trim(text_);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // The integer parse comes first because a double cannot hold every large int64_t exactly. "2.9"
  // stops at the point, goes on to the double path and gives 2; "-2.9" gives -2 and "1e3" gives
  // 1000.
  int64_t whole = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (!text.empty() && error == std::errc() && end == text.data() + text.size()) return whole;
  double number = 0.0;
  if (!ParseDouble(text_, number)) return 0;
  // Lies just under 2^63, about 9.223e18, since casting a double outside the int64_t range is
  // undefined. Integers up to the true maximum have already returned above.
  constexpr double kLimit = 9.2e18;
  if (std::fabs(number) >= kLimit) return 0;
  return static_cast<int64_t>(std::trunc(number));
}

double ConfigValue::DoubleValue() const {
  double number = 0.0;
  return ParseDouble(text_, number) ? number : 0.0;
}

std::string ConfigValue::ToText(const ConfigVariant& value) {
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  if (auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  if (auto* whole = std::get_if<int64_t>(&value)) return std::to_string(*whole);
  char buffer[64];
  double number = std::get<double>(value);
  // With no precision given, to_chars writes the shortest text that reads back as the same double,
  // so 0.1 becomes "0.1".
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace sdk::analytics
