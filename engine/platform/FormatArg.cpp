/*
 * Turns one argument into text. Numbers become a Decimal, a string of digits with a point
 * position, so that rounding and layout work on decimal digits instead of binary values.
 * AppendNumber picks a Layout from the pattern, and Fixed rounds the digits and lays them out. A
 * real with no pattern, or with G or R, takes another path: Shortest finds its digits and General
 * writes them. Bools and text are appended directly.
 */
#include "engine/platform/FormatArg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// A decimal number as digits: value = 0.digits x 10^point. No leading or trailing zeros kept.
struct Decimal {
  // Zero is held as empty digits with point 0, and later steps test for it that way. The sign is
  // kept apart, so the digits describe the magnitude only.
  bool negative = false;
  std::string digits;
  int point = 0;
};

// Dropping trailing zeros leaves the point alone, while each leading zero dropped moves it down by
// one: "00120" with point 3 becomes "12" with point 1, both 1.2.
void Trim(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  std::size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  d.digits.erase(0, lead);
  d.point -= static_cast<int>(lead);
}

Decimal FromInteger(bool negative, std::uint64_t magnitude) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(magnitude);
  // The point starts behind the last digit, and trimming keeps it there: 1200 becomes "12" with
  // point 4.
  d.point = static_cast<int>(d.digits.size());
  Trim(d);
  return d;
}

// Splits a "d.dddde+XX" text into digits and point.
Decimal FromScientific(bool negative, const char* text) {
  Decimal d;
  d.negative = negative;
  const char* p = text;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') d.digits.push_back(*p);
  }
  // The text has one digit before its dot, while a Decimal has none, hence the extra 1: "2.50e+01"
  // gives "25" with point 2.
  d.point = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
  Trim(d);
  return d;
}

// Number patterns first print the value to 15 significant digits (7 for a float), then round
// that a half away from zero, so 2.675 shows as "2.68" and 59.5 as "60", as players expect.
Decimal FromReal(double value, bool single) {
  char buffer[64];
  // The %e precision excludes the leading digit, so 6 and 14 give 7 and 15 digits. The double
  // nearest 2.675 lies slightly below it but prints as 2.67500000000000, which lets the half round
  // up later.
  std::snprintf(buffer, sizeof buffer, "%.*e", single ? 6 : 14, std::fabs(value));
  return FromScientific(std::signbit(value), buffer);
}

// The shortest digits that read back as the same value, for plain "{0}".
Decimal Shortest(double value, bool single) {
  char buffer[64];
  // The float cast matters: 0.1f gives "1e-01" as a float but a long tail of digits as a double.
  // to_chars writes no terminator, so one byte is held back for it.
  auto result =
      single ? std::to_chars(buffer, buffer + sizeof buffer - 1,
                             static_cast<float>(std::fabs(value)), std::chars_format::scientific)
             : std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                             std::chars_format::scientific);
  *result.ptr = '\0';
  return FromScientific(std::signbit(value), buffer);
}

// Keeps `decimals` digits after the point, a half rounding away from zero.
void RoundTo(Decimal& d, int decimals) {
  // Counts the digits that stay. For 2.675 and two decimals, "2675" with point 1 keeps 3; the
  // dropped 5 turns "267" into "268".
  int keep = d.point + decimals;
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The first dropped place is a zero in front of the digits, so the value is below half a unit
  // and becomes zero: 0.004 at one decimal gives -1.
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    // The carry ran past the front: 9.96 at one decimal turns "99" into "00", then "100" with
    // point 2, which is 10. It also covers keep 0, where 0.06 at one decimal becomes 0.1.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[i];
    }
  }
  Trim(d);
}

struct Layout {
  int minInteger = 1;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool grouped = false;
};

// Works from the right so that an inserted comma does not shift the places still to come; stopping
// above 0 avoids a leading comma. "1234567" becomes "1234,567", then "1,234,567".
void Group(std::string& integer) {
  for (int i = static_cast<int>(integer.size()) - 3; i > 0; i -= 3) integer.insert(i, 1, ',');
}

std::string Fixed(Decimal d, const Layout& layout) {
  RoundTo(d, layout.maxDecimals);
  std::string integer;
  // Puts back zeros that trimming removed: "12" with point 4 reads "1200". Below 1 the integer
  // part stays empty, and minInteger decides whether a zero is shown.
  if (d.point > 0) {
    integer = d.digits.substr(0, d.point);
    integer.resize(d.point, '0');
  }
  if (static_cast<int>(integer.size()) < layout.minInteger) {
    integer.insert(0, layout.minInteger - integer.size(), '0');
  }
  // Grouping follows the zero padding, so padded zeros are grouped as well.
  if (layout.grouped) Group(integer);
  std::string fraction;
  if (static_cast<int>(d.digits.size()) > d.point) {
    // A negative point stands for zeros between the dot and the first digit: "5" with point -1
    // gives the fraction "05".
    if (d.point < 0) fraction.assign(-d.point, '0');
    fraction += d.digits.substr(std::max(d.point, 0));
  }
  if (static_cast<int>(fraction.size()) < layout.minDecimals)
    fraction.resize(layout.minDecimals, '0');
  // A value that rounds to zero shows no sign.
  std::string text = d.negative && !d.digits.empty() ? "-" : "";
  text += integer;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

// Plain text of a real: fixed digits, or d.dddE+XX for very large or small values.
std::string General(const Decimal& d, bool single) {
  if (d.digits.empty()) return "0";
  int exponent = d.point - 1;
  // A float of 1234567 has exponent 6 and stays plain, while 12345678 has exponent 7 and reads
  // "1.2345678E+07".
  if (exponent >= (single ? 7 : 15) || exponent < -4) {
    std::string text = d.negative ? "-" : "";
    text += d.digits[0];
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
  }
  return Fixed(d, {1, 0, static_cast<int>(d.digits.size()), false});
}

// A custom pattern of '0', '#', ',' and '.' such as "00", "0.0" or "#,##0.00".
bool ParseCustom(std::string_view pattern, Layout& layout) {
  std::size_t dot = pattern.find('.');
  std::string_view integer = pattern.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? "" : pattern.substr(dot + 1);
  if (integer.find_first_not_of("0#,") != std::string_view::npos) return false;
  if (fraction.find_first_not_of("0#") != std::string_view::npos) return false;
  // A comma counts only between placeholders; at the end of the integer part it makes the pattern
  // fail.
  if (!integer.empty() && integer.back() == ',') return false;
  std::size_t firstZero = integer.find('0');
  layout.minInteger = 0;
  // Placeholders from the first '0' on are required digits, so "0#" asks for two. Without a '0'
  // the index is npos, the loop does not run, and "#" shows nothing for zero.
  for (std::size_t i = firstZero; i < integer.size(); ++i) {
    if (integer[i] != ',') ++layout.minInteger;
  }
  layout.grouped = integer.find(',') != std::string_view::npos;
  std::size_t lastZero = fraction.rfind('0');
  // Decimals up to the last '0' are required, and any '#' after it is optional: "0.0#" gives at
  // least 1 and at most 2.
  layout.minDecimals = lastZero == std::string_view::npos ? 0 : static_cast<int>(lastZero) + 1;
  layout.maxDecimals = static_cast<int>(fraction.size());
  return true;
}

bool ParsePrecision(std::string_view digits, int fallback, int& precision) {
  if (digits.empty()) {
    precision = fallback;
    return true;
  }
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), precision);
  // The end check refuses trailing text, as in "F2x".
  return error == std::errc() && end == digits.data() + digits.size() && precision <= 99;
}

}  // namespace

bool FormatArg::AppendTo(std::string& out, std::string_view pattern) const {
  switch (kind_) {
    case Kind::Bool:
      out += bool_ ? "True" : "False";
      return true;
    case Kind::Text:
      out += text_;
      return true;
    default:
      return AppendNumber(out, pattern);
  }
}

bool FormatArg::AppendNumber(std::string& out, std::string_view pattern) const {
  bool real = kind_ == Kind::Single || kind_ == Kind::Double;
  bool single = kind_ == Kind::Single;
  // NaN and infinity must leave before the digit conversion, which would take the letters of their
  // printed form for digits. Any pattern is ignored for them.
  if (real && std::isnan(real_)) {
    out += "NaN";
    return true;
  }
  if (real && std::isinf(real_)) {
    out += real_ < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  Decimal value;
  if (real) {
    value = FromReal(real_, single);
  } else if (kind_ == Kind::Signed) {
    auto magnitude = static_cast<std::uint64_t>(signed_);
    // Negating in unsigned arithmetic avoids the overflow that the most negative value would cause
    // if negated as signed.
    value = FromInteger(signed_ < 0, signed_ < 0 ? 0 - magnitude : magnitude);
  } else {
    value = FromInteger(false, unsigned_);
  }
  char letter = pattern.empty() ? 'G' : pattern[0];
  int precision = 0;
  Layout layout;
  switch (letter) {
    case 'G':
    case 'g':
    case 'R':
    case 'r':
      // These letters take no precision, so "G3" is refused.
      if (pattern.size() > 1) return false;
      out += real ? General(Shortest(real_, single), single) : Fixed(value, layout);
      return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      // Without a number two decimals are used. "N0" turns 1234.5 into "1,235".
      if (!ParsePrecision(pattern.substr(1), 2, precision)) return false;
      layout = {1, precision, precision, letter == 'N' || letter == 'n'};
      break;
    case 'D':
    case 'd':
      // Integers only. The precision is a minimum digit count without the sign, so "D3" turns -7
      // into "-007".
      if (real || !ParsePrecision(pattern.substr(1), 0, precision)) return false;
      layout.minInteger = std::max(precision, 1);
      break;
    default:
      // Any other first character is tried as a custom pattern, which refuses unknown letters
      // before anything is written to out.
      if (!ParseCustom(pattern, layout)) return false;
  }
  out += Fixed(std::move(value), layout);
  return true;
}

}  // namespace engine
