/*
 * Expands printf-like templates against a list of tagged arguments. FormatTextList walks the
 * template once. It copies plain characters, decodes backslash escapes and, at each '%', reads a
 * Conversion and formats the next argument; "%%" uses no argument. ConvertedText finds the letter
 * in kLetters, calls its converter, then applies the '+' sign and the width padding. A template
 * that ends inside an escape or a conversion returns the text built so far.
 */
#include "core/format/format_text.h"

#include <cmath>
#include <limits>

#include "core/text/text_ops.h"

namespace vessilo {

namespace {

// Integer view of an argument; false when it is not a number.
bool AsInteger(const FormatArg& arg, int64_t& value) {
    if (arg.kind() == FormatArg::Kind::Integer) {
        value = arg.integer();
        return true;
    }
    if (arg.kind() == FormatArg::Kind::Floating) {
        const double d = arg.floating();
        // NaN becomes 0, and values at or beyond the int64 range are clamped to its ends. All
        // other values truncate toward zero, so -2.7 gives -2.
        if (std::isnan(d)) {
            value = 0;
        } else if (d >= 9223372036854775807.0) {
            value = std::numeric_limits<int64_t>::max();
        } else if (d <= -9223372036854775808.0) {
            value = std::numeric_limits<int64_t>::min();
        } else {
            value = static_cast<int64_t>(d);
        }
        return true;
    }
    return false;
}

bool AsFloating(const FormatArg& arg, double& value) {
    if (arg.kind() == FormatArg::Kind::Floating) {
        value = arg.floating();
        return true;
    }
    if (arg.kind() == FormatArg::Kind::Integer) {
        value = static_cast<double>(arg.integer());
        return true;
    }
    return false;
}

// Narrowing by two's complement, as a signed 8/16/32-bit argument would read.
int64_t Narrow(int64_t value, int bits) {
    if (bits >= 64) return value;
    // Keeps the low bits and copies their top bit upward. For example, 200 at 8 bits is 0xC8,
    // whose top bit is set, so it reads as -56.
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    uint64_t low = static_cast<uint64_t>(value) & mask;
    if (low & (uint64_t{1} << (bits - 1))) low |= ~mask;
    return static_cast<int64_t>(low);
}

std::string HexText(int64_t value, int precision) {
    // Only 2, 4, 8 or 16 digits are accepted, matching 8, 16, 32 or 64-bit masks. Any other count
    // gives "?".
    int bits;
    switch (precision) {
        case 2:
            bits = 8;
            break;
        case 4:
            bits = 16;
            break;
        case 8:
            bits = 32;
            break;
        case 16:
            bits = 64;
            break;
        default:
            return "?";
    }
    uint64_t v = static_cast<uint64_t>(value);
    if (bits < 64) v &= (uint64_t{1} << bits) - 1;
    static const char kDigits[] = "0123456789ABCDEF";
    std::string digits(static_cast<std::size_t>(precision), '0');
    // The buffer starts as zeros and fills from the right until v is used up. So 255 at 4 digits
    // gives "00FF", and -1 gives "FFFF".
    for (int i = precision - 1; i >= 0 && v != 0; --i) {
        digits[static_cast<std::size_t>(i)] = kDigits[v & 0xF];
        v >>= 4;
    }
    return digits;
}

char EscapeChar(char c, bool& appends) {
    appends = true;
    switch (c) {
        case '\\':
            return '\\';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'v':
            return '\v';
        case '\'':
            return '"';
        case 'a':
            return '\a';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case '[':
            return '\x1b';
        default:
            // An unknown escape letter appends nothing.
            appends = false;
            return 0;
    }
}

// Width and precision stop growing here; a template cannot ask for gigabytes of padding.
constexpr int kMaxWidth = 4096;

// What one "%..." asks for, up to and including its letter.
struct Conversion {
    char letter = 0;
    char pad = '0';
    int width = 0, precision = 0;
    bool leftJustify = false, sign = false, hasWidth = false;
};

// Reads flags, width, precision and letter from t[i] on; false when the template ends first.
bool ReadConversion(std::string_view t, std::size_t& i, Conversion& conversion) {
    bool inPrecision = false;
    // Flags and digits can come in any order, and the first other character becomes the letter,
    // '%' included. Digits after '.' go to the precision, and earlier digits go to the width.
    while (conversion.letter == 0) {
        if (i >= t.size()) return false;
        const char s = t[i++];
        if (s == '-') {
            conversion.leftJustify = true;
        } else if (s == '+') {
            conversion.sign = true;
        } else if (s == '.') {
            inPrecision = true;
        } else if (s >= '0' && s <= '9') {
            int& target = inPrecision ? conversion.precision : conversion.width;
            if (!inPrecision) conversion.hasWidth = true;
            target = target * 10 + (s - '0');
            if (target > kMaxWidth) target = kMaxWidth;
        } else if (s == '\'') {
            // The pad character is taken literally, even a digit. For example, "%'53i" with 7 pads
            // with '5' to width 3, giving "557".
            if (i >= t.size()) return false;
            conversion.pad = t[i++];
        } else {
            conversion.letter = s;
        }
    }
    return true;
}

// Each converter gives "?" for an argument of the wrong kind (or none).
std::string IntegerOfBits(const FormatArg& arg, int bits) {
    int64_t integer = 0;
    return AsInteger(arg, integer) ? IntegerText(Narrow(integer, bits)) : "?";
}

std::string Integer8(const FormatArg& arg, const Conversion&) {
    return IntegerOfBits(arg, 8);
}

std::string Integer16(const FormatArg& arg, const Conversion&) {
    return IntegerOfBits(arg, 16);
}

std::string Integer32(const FormatArg& arg, const Conversion&) {
    return IntegerOfBits(arg, 32);
}

std::string Integer64(const FormatArg& arg, const Conversion&) {
    return IntegerOfBits(arg, 64);
}

// "f" rounds through single precision first, as a float argument would arrive.
std::string SingleDecimal(const FormatArg& arg, const Conversion& conversion) {
    double floating = 0.0;
    if (!AsFloating(arg, floating)) return "?";
    return DecimalText(static_cast<double>(static_cast<float>(floating)), conversion.precision);
}

std::string DoubleDecimal(const FormatArg& arg, const Conversion& conversion) {
    double floating = 0.0;
    return AsFloating(arg, floating) ? DecimalText(floating, conversion.precision) : "?";
}

// The precision, when given, cuts the text.
std::string TextValue(const FormatArg& arg, const Conversion& conversion) {
    if (arg.kind() != FormatArg::Kind::Text) return "?";
    std::string value(arg.text());
    if (conversion.precision > 0 && value.size() > static_cast<std::size_t>(conversion.precision))
        value.resize(static_cast<std::size_t>(conversion.precision));
    return value;
}

std::string CharacterValue(const FormatArg& arg, const Conversion&) {
    int64_t integer = 0;
    // Only the low byte of the number is kept.
    return AsInteger(arg, integer) ? std::string(1, static_cast<char>(integer & 0xFF)) : "?";
}

// The digit count comes from the precision, or else the width.
std::string UpperHex(const FormatArg& arg, const Conversion& conversion) {
    int64_t integer = 0;
    if (!AsInteger(arg, integer)) return "?";
    // Precision 0 falls back to the width, so "%4X" of 255 gives "00FF".
    return HexText(integer, conversion.precision > 0 ? conversion.precision : conversion.width);
}

std::string LowerHex(const FormatArg& arg, const Conversion& conversion) {
    return Lower(UpperHex(arg, conversion));
}

struct Letter {
    char letter;
    bool numeric;  // takes the "+" flag
    std::string (*convert)(const FormatArg&, const Conversion&);
};
constexpr Letter kLetters[] = {
    {'b', true, Integer8},      {'w', true, Integer16},  {'l', true, Integer32},
    {'i', true, Integer32},     {'q', true, Integer64},  {'f', true, SingleDecimal},
    {'d', true, DoubleDecimal}, {'s', false, TextValue}, {'c', false, CharacterValue},
    {'x', false, LowerHex},     {'X', false, UpperHex},
};

// The argument as the conversion asks for it, signed and padded to its width.
std::string ConvertedText(const Conversion& conversion, const FormatArg& arg) {
    std::string value = "?";
    bool numeric = false;
    // A letter that is not in the table leaves "?" with numeric false, so no '+' is added.
    for (const Letter& letter : kLetters) {
        if (letter.letter != conversion.letter) continue;
        value = letter.convert(arg, conversion);
        numeric = letter.numeric;
        break;
    }
    // The sign is added before the padding, so pad characters land in front of it.
    if (numeric && conversion.sign && (value.empty() || value.front() != '-'))
        value.insert(0, 1, '+');
    // Padding applies only when width digits came before '.'. A value already at or beyond the
    // width is left whole.
    if (conversion.hasWidth && value.size() < static_cast<std::size_t>(conversion.width)) {
        const std::size_t fill = static_cast<std::size_t>(conversion.width) - value.size();
        if (conversion.leftJustify) {
            value.append(fill, conversion.pad);
        } else {
            value.insert(0, fill, conversion.pad);
        }
    }
    return value;
}

// The escape at t[i] ("\\" and its letter) onto out; false when the template ends in it.
bool AppendEscape(std::string_view t, std::size_t& i, std::string& out) {
    // A backslash at the very end stops the expansion.
    if (i + 1 >= t.size()) return false;
    bool appends;
    const char e = EscapeChar(t[i + 1], appends);
    if (appends) out += e;
    i += 2;
    return true;
}

}  // namespace

std::string FormatTextList(std::string_view t, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(t.size() + 16);
    std::size_t argIndex = 0;
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] == '\\') {
            if (!AppendEscape(t, i, out)) return out;
            continue;
        }
        if (t[i] != '%') {
            out += t[i++];
            continue;
        }
        ++i;
        Conversion conversion;
        if (!ReadConversion(t, i, conversion)) return out;
        if (conversion.letter == '%') {
            out += '%';
            continue;
        }
        // A missing argument is a default FormatArg of kind Missing, which every converter answers
        // with "?". argIndex still advances past it.
        const FormatArg missing;
        out += ConvertedText(conversion, argIndex < args.size() ? args[argIndex] : missing);
        ++argIndex;
    }
    return out;
}

std::string ZeroPaddedDecimal(double value, int width, int places) {
    // Zeros go in front of any minus sign, and a text longer than width is kept whole.
    std::string text = DecimalText(value, places);
    if (text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

}  // namespace vessilo
