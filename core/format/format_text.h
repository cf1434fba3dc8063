#pragma once
// FormatText: printf-like number and text formatting with the program's own conversions.
//   conversions  b w l i q (integers of 8, 16, 32, 32, 64 bits), f (float), d (double),
//                s (text), c (character code), x / X (hexadecimal), "%%" for a percent sign
//   flags        "-" pads on the right, "+" signs positive numbers, "'c" sets the pad
//                character (default "0"), width digits, "." precision digits
//   escapes      \\ \n \r \t \v \a \b \f, \' (double quote), \[ (ESC); others give nothing
// Examples: ("%3i", 7) -> "007"; ("%-3i", 5) -> "500"; ("%3.1d", 5.24) -> "5.2";
// ("%' 3i", 5) -> "  5"; ("%3i", -5) -> "0-5" (pad goes in front of the sign).
// A missing argument, a letter outside the table or an argument of the wrong kind (a
// number for "s", a text for a number) gives "?". Integer arguments for "f"/"d" and
// floating ones for integer letters are converted (truncated toward zero, saturated).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vessilo {

class FormatArg {
  public:
    enum class Kind { Missing, Integer, Floating, Text };

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    template <typename T, typename std::enable_if_t<std::is_integral_v<T>, int> = 0>
    FormatArg(T value) : kind_(Kind::Integer), integer_(static_cast<int64_t>(value)) {}
    FormatArg(float value) : kind_(Kind::Floating), floating_(value) {}
    FormatArg(double value) : kind_(Kind::Floating), floating_(value) {}
    // A null pointer is a missing argument.
    FormatArg(const char* text)
        : kind_(text ? Kind::Text : Kind::Missing), text_(text ? text : "") {}
    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}

    Kind kind() const { return kind_; }
    int64_t integer() const { return integer_; }
    double floating() const { return floating_; }
    std::string_view text() const { return text_; }

  private:
    Kind kind_ = Kind::Missing;
    int64_t integer_ = 0;
    double floating_ = 0.0;
    std::string_view text_;  // only valid for the duration of the FormatText call
};

// FormatText("%<width>.<places>d", value) without parsing a template: the value with
// `places` decimals, padded with "0" in front to `width` characters. Record fields use it
// on every line.
std::string ZeroPaddedDecimal(double value, int width, int places);

std::string FormatTextList(std::string_view templateText, const std::vector<FormatArg>& args);

template <typename... Args>
std::string FormatText(std::string_view templateText, const Args&... args) {
    return FormatTextList(templateText, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace vessilo
