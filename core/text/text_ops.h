#pragma once
// Primitive text operations. Their edge behaviour is part of the data formats: every
// producer and consumer of records, lists and headers splits and compares with these.
// Texts are Windows-1252 bytes; positions are 1-based; an absent text is the empty text.
// Every operation accepts any byte sequence and any argument value without faulting.

#include <cstdint>
#include <string>
#include <string_view>

namespace vessilo {

// Item n of the text split at the first character of `separator`. n <= 0 or beyond the
// last item gives "". An empty separator makes the whole text item 1. An empty text has
// one empty item.
std::string Field(std::string_view text, int n, std::string_view separator);

// Non-overlapping occurrences, left to right; 0 when either text is empty.
int Count(std::string_view text, std::string_view needle);

// 1-based position of the first occurrence at or after `start` (start < 1 counts as 1,
// start past the end gives 0); 0 when absent or when either text is empty. Case-sensitive.
int Find(std::string_view text, std::string_view needle, int start = 1);

// Every non-overlapping occurrence, left to right, replaced; an empty needle changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view needle,
                       std::string_view replacement);

// First / last n characters, n clamped to 0 .. length.
std::string Left(std::string_view text, int n);
std::string Right(std::string_view text, int n);

// `length` characters from `start` (start < 1 counts as 1; past the end or a length
// <= 0 gives "").
std::string Mid(std::string_view text, int start, int length);

// Without leading and trailing blanks (character 32 only; tabs stay).
std::string Trim(std::string_view text);

// Case mapping of the Windows-1252 code page, accented letters included.
std::string Upper(std::string_view text);
std::string Lower(std::string_view text);

// Exactly `width` characters (width <= 0 gives ""): the first `width` characters of the
// text, filled on the left / right with the first character of `fill` (blank when empty).
std::string PadLeft(std::string_view text, int width, std::string_view fill);
std::string PadRight(std::string_view text, int width, std::string_view fill);

// Leading blanks and tabs, optional sign, then "$" + hex digits, "%" + binary digits or
// decimal digits; stops at the first character that does not fit; no digits give 0.
// Overflow wraps modulo 2^64 (callers keep the low 32 bits).
int64_t ReadInteger(std::string_view text);

// Decimal number as the C library reads it in the "C" locale (leading white space, sign,
// digits, "." fraction, exponent), independent of the process locale. No number gives 0;
// "inf", "nan" and hexadecimal forms are not numbers here. Overflow gives +-HUGE_VAL.
double ReadDecimal(std::string_view text);

// Decimal text, "-" before negative values, no leading zeros or blanks.
std::string IntegerText(int64_t value);

// Fixed-point text with exactly `places` digits after "." (no "." when places is 0);
// places clamped to 0 .. 512; rounded like printf("%.*f"); a value equal to zero (also
// -0.0) has no minus sign. Always uses "." whatever the process locale.
std::string DecimalText(double value, int places);

// Same characters, case-sensitive.
bool EqualText(std::string_view a, std::string_view b);

}  // namespace vessilo
