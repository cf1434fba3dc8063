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
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    uint64_t low = static_cast<uint64_t>(value) & mask;
    if (low & (uint64_t{1} << (bits - 1))) low |= ~mask;
    return static_cast<int64_t>(low);
}

std::string HexText(int64_t value, int precision) {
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
            appends = false;
            return 0;
    }
}

// Width and precision stop growing here; a template cannot ask for gigabytes of padding.
constexpr int kMaxWidth = 4096;

}  // namespace

std::string FormatTextList(std::string_view t, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(t.size() + 16);
    std::size_t argIndex = 0;
    std::size_t i = 0;
    const std::size_t n = t.size();
    while (i < n) {
        const char c = t[i];
        if (c == '\\') {
            if (i + 1 >= n) return out;
            bool appends;
            const char e = EscapeChar(t[i + 1], appends);
            if (appends) out += e;
            i += 2;
            continue;
        }
        if (c != '%') {
            out += c;
            ++i;
            continue;
        }
        // A conversion.
        ++i;
        std::string value = "?";
        char pad = '0';
        int width = 0, precision = 0;
        bool leftJustify = false, sign = false, inPrecision = false, hasWidth = false;
        const FormatArg missing;
        const FormatArg& arg = argIndex < args.size() ? args[argIndex] : missing;
        char letter = 0;
        while (letter == 0) {
            if (i >= n) return out;
            const char s = t[i++];
            if (s == '-') {
                leftJustify = true;
            } else if (s == '+') {
                sign = true;
            } else if (s == '.') {
                inPrecision = true;
            } else if (s >= '0' && s <= '9') {
                int& target = inPrecision ? precision : width;
                if (!inPrecision) hasWidth = true;
                target = target * 10 + (s - '0');
                if (target > kMaxWidth) target = kMaxWidth;
            } else if (s == '\'') {
                if (i >= n) return out;
                pad = t[i++];
            } else if (s == '%') {
                letter = '%';
            } else {
                letter = s;
            }
        }
        if (letter == '%') {
            out += '%';
            continue;
        }
        int64_t integer = 0;
        double floating = 0.0;
        bool numeric = false;
        switch (letter) {
            case 'b':
            case 'w':
            case 'l':
            case 'i':
            case 'q': {
                numeric = true;
                const int bits = letter == 'b' ? 8 : letter == 'w' ? 16 : letter == 'q' ? 64 : 32;
                if (AsInteger(arg, integer)) value = IntegerText(Narrow(integer, bits));
                break;
            }
            case 'f':
                numeric = true;
                if (AsFloating(arg, floating)) {
                    value =
                        DecimalText(static_cast<double>(static_cast<float>(floating)), precision);
                }
                break;
            case 'd':
                numeric = true;
                if (AsFloating(arg, floating)) value = DecimalText(floating, precision);
                break;
            case 's':
                if (arg.kind() == FormatArg::Kind::Text) {
                    value = std::string(arg.text());
                    if (precision > 0 && value.size() > static_cast<std::size_t>(precision)) {
                        value.resize(static_cast<std::size_t>(precision));
                    }
                }
                break;
            case 'c':
                if (AsInteger(arg, integer))
                    value = std::string(1, static_cast<char>(integer & 0xFF));
                break;
            case 'x':
            case 'X':
                if (AsInteger(arg, integer)) {
                    value = HexText(integer, precision > 0 ? precision : width);
                    if (letter == 'x') value = Lower(value);
                }
                break;
            default:
                break;
        }
        if (numeric && sign && (value.empty() || value.front() != '-')) value.insert(0, 1, '+');
        if (hasWidth && value.size() < static_cast<std::size_t>(width)) {
            const std::size_t fill = static_cast<std::size_t>(width) - value.size();
            if (leftJustify) {
                value.append(fill, pad);
            } else {
                value.insert(0, fill, pad);
            }
        }
        out += value;
        ++argIndex;
    }
    return out;
}

std::string ZeroPaddedDecimal(double value, int width, int places) {
    std::string text = DecimalText(value, places);
    if (text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    }
    return text;
}

}  // namespace vessilo
