#pragma once
// Where the writers' text goes: a string written in place, or an output a buffer at a time.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/open_data/decimal_text.h"

namespace vessilo::open_data {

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
