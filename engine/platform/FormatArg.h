#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Integers print as numbers; bool and char have their own forms.
template <typename T>
concept FormatInteger = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

// One argument of a composite format. Text is held as a view: it lives only for the Format call.
class FormatArg {
 public:
  // Implicit on purpose: Format's arguments convert as they are passed.
  template <FormatInteger T>
  FormatArg(T value) {
    if constexpr (std::signed_integral<T>) {
      kind_ = Kind::Signed;
      signed_ = value;
    } else {
      kind_ = Kind::Unsigned;
      unsigned_ = value;
    }
  }
  FormatArg(bool value) : kind_(Kind::Bool), bool_(value) {}
  FormatArg(float value) : kind_(Kind::Single), real_(value) {}
  FormatArg(double value) : kind_(Kind::Double), real_(value) {}
  FormatArg(const char& value) : kind_(Kind::Text), text_(&value, 1) {}
  FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}
  FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}

  // Appends the value written with `pattern` (the part after ':' in "{0:00}", empty for none).
  // Answers false, appending nothing, when the pattern is not one this engine knows.
  bool AppendTo(std::string& out, std::string_view pattern) const;

 private:
  enum class Kind { Signed, Unsigned, Single, Double, Bool, Text };

  bool AppendNumber(std::string& out, std::string_view pattern) const;

  Kind kind_;
  std::int64_t signed_ = 0;
  std::uint64_t unsigned_ = 0;
  double real_ = 0.0;
  bool bool_ = false;
  std::string_view text_;
};

}  // namespace engine
