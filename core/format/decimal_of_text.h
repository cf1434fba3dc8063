#pragma once
// ZeroPaddedDecimal(ReadDecimal(NormaliseDecimalText(text)), width, places) for the texts of
// the library's lines, appended to a text. The library writes its numbers plainly ("95",
// "1.50"); those are copied digit by digit, which gives exactly what the round trip through
// a double gives. Anything else (signs, commas, blanks, exponents, a damaged record's odd
// text) takes that round trip.

#include <cstdint>
#include <string>
#include <string_view>

namespace vessilo {

// 1 to 9 digits, then optionally "." and 1 to 6 digits.
struct PlainDecimal {
    std::uint32_t whole = 0;
    std::uint32_t fraction = 0;  // the digits after the point as written
    int places = 0;              // how many there are
    bool Positive() const { return whole > 0 || fraction > 0; }
    // The same double ReadDecimal gives: both integers are exact and the quotient is rounded
    // once, to the nearest.
    double Value() const;
};
bool ReadPlainDecimal(std::string_view text, PlainDecimal& out);

// ZeroPaddedDecimal of a plain decimal that has at most `places` decimals.
void AppendZeroPadded(std::string& out, const PlainDecimal& value, int width, int places);

// ZeroPaddedDecimal(value, width, 0) of an integer: its digits (a minus sign in front when
// negative), then zeros in front up to `width` characters.
void AppendZeroPaddedInteger(std::string& out, std::int64_t value, int width);
// The same text, held in place rather than appended (widths above 8 count as 8).
class ZeroPaddedInteger {
  public:
    ZeroPaddedInteger(std::int64_t value, int width);
    std::string_view View() const { return std::string_view(text_ + start_, kEnd - start_); }

  private:
    static constexpr std::size_t kEnd = 28;  // 8 zeros, then up to 20 characters of digits
    char text_[kEnd];
    std::size_t start_;
};

// A count from 0 up and its ZeroPaddedInteger text, counted on digit by digit rather than
// written anew for every number (record numbers).
class DecimalCounter {
  public:
    explicit DecimalCounter(int width);
    void Increment();
    std::string_view Text() const { return std::string_view(text_ + start_, kEnd - start_); }

  private:
    static constexpr std::size_t kEnd = 24;
    char text_[kEnd];
    std::size_t start_;
};

// ReadDecimal(NormaliseDecimalText(text)).
double DecimalOf(std::string_view text);

// The general form, plain or not. Returns whether the value read is above 0.
bool AppendDecimalOf(std::string& out, std::string_view text, int width, int places);

}  // namespace vessilo
