#include "core/open_data/text_sink.h"

#include <algorithm>

namespace vessilo::open_data {

namespace {
// The string is sized ahead of the writing in steps of this much within its reserved room:
// resizing fills with zeros, and every page filled early is one the kernel must provide.
constexpr size_t kSinkStep = 64 * 1024;
}  // namespace

TextSink::TextSink(std::string& out, size_t expected) : string_(&out) {
    const size_t start = out.size();
    const size_t room = std::max<size_t>(expected, 256);
    out.reserve(start + room);
    out.resize(start + std::min(room, kSinkStep));
    at_ = &out[0] + start;
    end_ = &out[0] + out.size();
}

TextSink::TextSink(TextOutput& out, size_t buffer)
    : output_(&out), buffer_(new char[std::max<size_t>(buffer, 256)]),
      bufferSize_(std::max<size_t>(buffer, 256)) {
    at_ = buffer_.get();
    end_ = at_ + bufferSize_;
}

void TextSink::Flush() {
    const size_t used = static_cast<size_t>(at_ - buffer_.get());
    if (used > 0) output_->Write(buffer_.get(), used);
    at_ = buffer_.get();
}

void TextSink::Grow(size_t n) {
    if (output_ != nullptr) {
        Flush();
        if (n > bufferSize_) {
            // One piece longer than the buffer (a very long text): a buffer that holds it.
            bufferSize_ = n;
            buffer_.reset(new char[n]);
            at_ = buffer_.get();
        }
        end_ = at_ + bufferSize_;
        return;
    }
    const size_t used = static_cast<size_t>(at_ - &(*string_)[0]);
    size_t size = std::max(used + n, string_->size() + kSinkStep);
    if (size > string_->capacity()) size = std::max(size, 2 * string_->size());
    string_->resize(size);
    at_ = &(*string_)[0] + used;
    end_ = &(*string_)[0] + string_->size();
}

void TextSink::Close() {
    if (output_ != nullptr) {
        Flush();
        output_ = nullptr;
        buffer_.reset();
        at_ = end_ = nullptr;
    }
    if (string_ != nullptr) {
        string_->resize(static_cast<size_t>(at_ - &(*string_)[0]));
        string_ = nullptr;
    }
}

}  // namespace vessilo::open_data
