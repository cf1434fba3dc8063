#pragma once
// Building one text line in a fixed buffer: fixed texts are copied by their known length and
// numbers are written digit pair by digit pair, with one append to the line at the end. A
// line longer than the buffer still comes out whole: the buffer is emptied into the line
// whenever a piece would not fit.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vessilo::history {

// "00", "01", ... "99".
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The pieces of WriteUnsigned.
namespace digits {

// Number of decimal digits of value (at least one).
inline int DecimalDigits(uint64_t value) {
    int count = 1;
    for (;;) {
        if (value < 10) return count;
        if (value < 100) return count + 1;
        if (value < 1000) return count + 2;
        if (value < 10000) return count + 3;
        value /= 10000;
        count += 4;
    }
}

// The digits of value, written backwards from end two at a time.
inline void WriteDigitsBefore(char* end, uint64_t value) {
    while (value >= 100) {
        const unsigned pair = static_cast<unsigned>(value % 100);
        value /= 100;
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * pair, 2);
    }
    if (value >= 10) {
        std::memcpy(end - 2, kDigitPairs + 2 * value, 2);
    } else {
        end[-1] = static_cast<char>('0' + value);
    }
}

// Below 10000: one to four digits.
inline char* WriteBelowTenThousand(char* out, uint32_t value) {
    if (value < 10) {
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    if (value < 100) {
        std::memcpy(out, kDigitPairs + 2 * value, 2);
        return out + 2;
    }
    if (value < 1000) {
        *out = static_cast<char>('0' + value / 100);
        std::memcpy(out + 1, kDigitPairs + 2 * (value % 100), 2);
        return out + 3;
    }
    std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
    std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
    return out + 4;
}

// Exactly four digits of value (below 10000), zeros in front.
inline void WriteFourDigits(char* out, uint32_t value) {
    std::memcpy(out, kDigitPairs + 2 * (value / 100), 2);
    std::memcpy(out + 2, kDigitPairs + 2 * (value % 100), 2);
}

// 32-bit values in blocks of four digits: the clock values of every record have nine.
inline char* WriteUnsigned32(char* out, uint32_t value) {
    if (value < 10000) return WriteBelowTenThousand(out, value);
    if (value < 100000000) {
        out = WriteBelowTenThousand(out, value / 10000);
        WriteFourDigits(out, value % 10000);
        return out + 4;
    }
    out = WriteBelowTenThousand(out, value / 100000000);
    const uint32_t low = value % 100000000;
    WriteFourDigits(out, low / 10000);
    WriteFourDigits(out + 4, low % 10000);
    return out + 8;
}

}  // namespace digits

// Writes the decimal digits of value at out (room for 20 needed); returns the end.
// Out of line: the callers keep only the short way for small numbers.
__attribute__((noinline)) inline char* WriteUnsigned(char* out, uint64_t value) {
    // Values that fit 32 bits (nearly all) take the cheaper 32-bit arithmetic.
    if (value <= UINT32_MAX) return digits::WriteUnsigned32(out, static_cast<uint32_t>(value));
    char* end = out + digits::DecimalDigits(value);
    digits::WriteDigitsBefore(end, value);
    return end;
}

// "%d" of value at out (room for 21 needed); returns the end.
inline char* WriteDecimal(char* out, int64_t value) {
    uint64_t magnitude = static_cast<uint64_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0 - magnitude;
    }
    return WriteUnsigned(out, magnitude);
}

class LineWriter {
  public:
    explicit LineWriter(std::string& out) : out_(out) {}
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // A string literal: its length is known without a scan. (Only literals: a char array
    // counts as a literal of its full size less one.)
    template <size_t N>
    void Text(const char (&text)[N]) {
        Bytes(text, N - 1);
    }
    void Text(std::string_view text) { Bytes(text.data(), text.size()); }
    // A text stored by the device: a TAB, CR or LF in it would split or end the line, so
    // each becomes a blank and no field moves.
    void DeviceText(std::string_view text) {
        Bytes(text.data(), text.size());
        // Bytes keeps a text of up to kSize bytes at the end of the buffer, a longer one at
        // the end of the line.
        char* end = text.size() <= kSize ? buffer_ + used_ : &out_[0] + out_.size();
        BlankSeparators(end - text.size(), text.size());
    }
    void Char(char c) {
        Room(1);
        buffer_[used_++] = c;
    }
    // "%d". Most numbers in a line are dates and small counts: those take the short way.
    void Int(int64_t value) {
        Room(kNumberRoom);
        if (value >= 0 && value < 100) {
            if (value < 10) {
                buffer_[used_++] = static_cast<char>('0' + value);
            } else {
                std::memcpy(buffer_ + used_, kDigitPairs + 2 * value, 2);
                used_ += 2;
            }
            return;
        }
        used_ = static_cast<size_t>(WriteDecimal(buffer_ + used_, value) - buffer_);
    }
    // "%02d": a zero in front of a single digit.
    void TwoDigits(int64_t value) {
        if (value >= 0 && value < 100) {
            Room(2);
            std::memcpy(buffer_ + used_, kDigitPairs + 2 * value, 2);
            used_ += 2;
        } else {
            Int(value);
        }
    }
    // Hundredths of a unit: 150 "1.50", -50 "-0.50", -150 "-1.50".
    void Insulin(int64_t hundredths) {
        int64_t fraction = hundredths % 100;
        if (fraction < 0) fraction = -fraction;
        if (hundredths >= -99 && hundredths <= -1) {
            Text("-0.");
        } else {
            Int(hundredths / 100);
            Char('.');
        }
        TwoDigits(fraction);
    }
    // "month/day/year", each without padding.
    void Date(int64_t month, int64_t day, int64_t year) {
        Int(month);
        Char('/');
        Int(day);
        Char('/');
        Int(year);
    }
    // "hh:mm:ss".
    void Clock(int64_t hour, int64_t minute, int64_t second) {
        TwoDigits(hour);
        Char(':');
        TwoDigits(minute);
        Char(':');
        TwoDigits(second);
    }
    // What a log record's line holds after its kind: number, date, clock and elapsed
    // seconds, each followed by a TAB.
    void RecordStamp(int64_t number, int64_t month, int64_t day, int64_t year, int64_t hour,
                     int64_t minute, int64_t second, int64_t elapsed) {
        Int(number);
        Char('\t');
        Date(month, day, year);
        Char('\t');
        Clock(hour, minute, second);
        Char('\t');
        Int(elapsed);
        Char('\t');
    }
    // Minutes as "hh:mm" (each part taken modulo 256, as the controller prints it).
    void Duration(int16_t minutes) {
        auto byte = [](int value) { return ((value % 256) + 256) % 256; };
        TwoDigits(byte(minutes / 60));
        Char(':');
        TwoDigits(byte(minutes % 60));
    }

    static void BlankSeparators(char* text, size_t length) {
        for (size_t i = 0; i < length; ++i) {
            if (text[i] == '\t' || text[i] == '\r' || text[i] == '\n') text[i] = ' ';
        }
    }

    // Appends what was written to the line; the writer can then start another.
    void Finish() { Flush(); }

  private:
    static constexpr size_t kSize = 1024;
    static constexpr size_t kNumberRoom = 21;  // sign and 20 digits

    void Bytes(const char* text, size_t length) {
        if (length > kSize - used_) {
            Flush();
            if (length > kSize) {
                out_.append(text, length);
                return;
            }
        }
        std::memcpy(buffer_ + used_, text, length);
        used_ += length;
    }
    void Room(size_t length) {
        if (length > kSize - used_) Flush();
    }
    void Flush() {
        out_.append(buffer_, used_);
        used_ = 0;
    }

    std::string& out_;
    size_t used_ = 0;
    char buffer_[kSize];
};

}  // namespace vessilo::history
