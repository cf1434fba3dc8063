#pragma once
// Decimal numbers between device texts and the export, without binary floating point, so
// that 0.35 stays 0.35.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/open_data/open_data_model.h"

namespace vessilo::open_data {

// "1.50", "-0.50", "12", " 7 ": the number with its digits; nullopt for anything else
// (empty, "off", "---", more than 9 decimals or 18 digits).
std::optional<Decimal> ParseDecimal(std::string_view text);
// Whole numbers only ("85", "-3"); nullopt otherwise.
std::optional<int> ParseWhole(std::string_view text);

// Shortest exact text: trailing zeros after the point dropped, "0" for zero ("1.5", "0.35",
// "2", "-0.5").
std::string DecimalText(const Decimal& value);
// The same text, and a whole number, appended without a temporary (the writers' hot path).
void AppendDecimal(std::string& out, const Decimal& value);
void AppendWhole(std::string& out, int64_t value);

// The value multiplied by 10^-digits, exact (percent 50 with digits 2 gives 0.5).
Decimal Shifted(Decimal value, int digits);

// Device time as "YYYY-MM-DDThh:mm:ss", appended (the writers' hot path) or returned.
void AppendDeviceTime(std::string& out, const DeviceTime& time);
// A UTC moment in milliseconds as "YYYY-MM-DDThh:mm:ss.sssZ", appended.
void AppendUtc(std::string& out, int64_t utcMilliseconds);
std::string DeviceTimeText(const DeviceTime& time);
// A UTC moment in milliseconds as "YYYY-MM-DDThh:mm:ss.sssZ".
std::string UtcText(int64_t utcMilliseconds);

// The same texts written at `at`, returning the end. The room they may need: a whole
// number kWholeRoom, a time (any field values) kTimeRoom, a decimal DecimalRoom(value).
inline constexpr size_t kWholeRoom = 20;
inline constexpr size_t kTimeRoom = 100;
size_t DecimalRoom(const Decimal& value);
char* PutWhole(char* at, int64_t value);
char* PutDecimal(char* at, const Decimal& value);
char* PutDeviceTime(char* at, const DeviceTime& time);
char* PutUtc(char* at, int64_t utcMilliseconds);
// "YYYY-MM-DD" of a date, at most 15 characters.
char* PutDate(char* at, const DeviceTime& date);

// Scanning texts eight bytes at a time for the few characters a writer must treat apart
// (quotes, separators, control characters); each test is exact for the word as a whole.
namespace word {
inline constexpr uint64_t kOnes = 0x0101010101010101u;
inline constexpr uint64_t kHighs = 0x8080808080808080u;
inline uint64_t Load(const char* at) {
    uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
// Nonzero when some byte is below `limit` (at most 128).
inline uint64_t Below(uint64_t value, unsigned limit) {
    return (value - kOnes * limit) & ~value & kHighs;
}
// Nonzero when some byte is `c`.
inline uint64_t Has(uint64_t value, char c) {
    const uint64_t x = value ^ (kOnes * static_cast<unsigned char>(c));
    return (x - kOnes) & ~x & kHighs;
}
// A table of the bytes a writer must treat apart, for the bytes after the last whole word.
struct ByteSet {
    bool has[256] = {};
    constexpr explicit ByteSet(const char* bytes, unsigned below = 0) {
        for (unsigned c = 0; c < below; ++c) has[c] = true;
        for (; *bytes != 0; ++bytes) has[static_cast<unsigned char>(*bytes)] = true;
    }
    bool operator()(char c) const { return has[static_cast<unsigned char>(c)]; }
};

// Copies `text` to `at` (room for all of it) up to the first byte `stops` accepts; returns
// how many bytes were copied. `stopsIn(word)` tells whether eight bytes may hold one.
template <class StopsIn>
size_t CopyPlain(char* at, std::string_view text, StopsIn stopsIn, const ByteSet& stops) {
    const char* from = text.data();
    const size_t size = text.size();
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint64_t w = Load(from + i);
        if (stopsIn(w)) break;
        std::memcpy(at + i, &w, sizeof w);
    }
    if (i + 8 > size && size - i >= 4) {
        // Four to seven bytes left: two overlapping halves tested as one word.
        uint32_t low, high;
        std::memcpy(&low, from + i, sizeof low);
        std::memcpy(&high, from + size - 4, sizeof high);
        if (!stopsIn(uint64_t{low} | uint64_t{high} << 32)) {
            std::memcpy(at + i, &low, sizeof low);
            std::memcpy(at + size - 4, &high, sizeof high);
            return size;
        }
    }
    for (; i < size && !stops(from[i]); ++i) at[i] = from[i];
    return i;
}
}  // namespace word

// Device times and UTC texts ("YYYY-MM-DDThh:mm:ss.sssZ") of records that come in runs on
// the same day: each calendar date is worked out and written once a run.
class TimeWriter {
  public:
    // Both write at `at` (kTimeRoom) and return the end; the same texts as PutDeviceTime and
    // PutUtc.
    char* Device(char* at, const DeviceTime& time);
    char* Utc(char* at, int64_t utcMilliseconds);

  private:
    DeviceTime deviceDay_;
    bool deviceKnown_ = false;
    char deviceDate_[10] = {};  // "YYYY-MM-DD" of deviceDay_
    int64_t utcDayStart_ = 0;   // ms
    bool utcKnown_ = false;
    char utcDate_[10] = {};
};

// Where a writer's text goes as it is made (a file, standard output, a string), a piece at
// a time, so that no export needs its whole text in memory. An output that fails remembers
// why and reports it itself; the writers do not stop for it.
class TextOutput {
  public:
    virtual ~TextOutput() = default;
    virtual void Write(const char* bytes, size_t size) = 0;
};

// Appends what it is given to a string.
class StringOutput final : public TextOutput {
  public:
    explicit StringOutput(std::string& text) : text_(text) {}
    void Write(const char* bytes, size_t size) override { text_.append(bytes, size); }

  private:
    std::string& text_;
};

// Appends to a string, or writes through an output, with a plain pointer into a buffer: the
// writers make a hundred thousand small appends per document, and std::string::append costs
// a call and a capacity check each. Everything written has reached the string or the output
// once Close() (or the destructor) has run.
class TextSink {
  public:
    // Into `out` in place, after its present text; `expected` bytes are reserved ahead.
    explicit TextSink(std::string& out, size_t expected = 0);
    // Through `out`, a buffer of `buffer` bytes at a time.
    explicit TextSink(TextOutput& out, size_t buffer = 64 * 1024);
    ~TextSink() { Close(); }
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    // At least `n` bytes writable at Space(); write there, then Advance to the new end.
    char* Space(size_t n) {
        if (static_cast<size_t>(end_ - at_) < n) Grow(n);
        return at_;
    }
    void Advance(char* to) { at_ = to; }

    void Put(char c) {
        *Space(1) = c;
        ++at_;
    }
    void Put(std::string_view text) {
        if (text.empty()) return;
        std::memcpy(Space(text.size()), text.data(), text.size());
        at_ += text.size();
    }
    // A literal: its length is known when compiling, so the copy is a few moves.
    template <size_t N>
    void Literal(const char (&text)[N]) {
        std::memcpy(Space(N - 1), text, N - 1);
        at_ += N - 1;
    }
    void Whole(int64_t value) { at_ = PutWhole(Space(kWholeRoom), value); }
    void Number(const Decimal& value) { at_ = PutDecimal(Space(DecimalRoom(value)), value); }
    void Time(const DeviceTime& time) { at_ = PutDeviceTime(Space(kTimeRoom), time); }
    void Utc(int64_t utcMilliseconds) { at_ = PutUtc(Space(kTimeRoom), utcMilliseconds); }

    void Close();

  private:
    void Grow(size_t n);
    void Flush();

    // A string's text is written in place at its end, which is sized ahead and cut to what
    // was written when the sink closes: no second buffer to fill and copy.
    std::string* string_ = nullptr;
    // An output's text goes through a buffer of the sink's own, not filled ahead.
    TextOutput* output_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    size_t bufferSize_ = 0;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

}  // namespace vessilo::open_data
