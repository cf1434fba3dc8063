#include "core/importers/history/history_file_reader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dynamic_library.h"
#include "platform/files.h"

namespace vessilo {

namespace {
using SpecifyInputFileFn = int (*)(const unsigned char* data, int size);
using GetNextRecordFn = int (*)(char* buffer, int size);
constexpr int kLineBufferSize = 1024;
constexpr int kWholeLine = 0;
// A full controller file gives about twelve thousand lines; a library that never reports
// the end must not make the import run until memory is gone.
constexpr int kMaxLines = 1000000;
}  // namespace

LibraryLines LibraryLines::FromText(std::string_view text, char terminator) {
    LibraryLines lines;
    lines.text_.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(terminator, start)) != std::string_view::npos;
         start = end + 1) {
        lines.text_.append(text.substr(start, end - start));
        lines.ends_.push_back(lines.text_.size());
    }
    return lines;
}

void LibraryLines::Add(std::string_view line) {
    const std::size_t start = text_.size();
    text_.append(line);
    if (std::memchr(line.data(), '\r', line.size()) != nullptr ||
        std::memchr(line.data(), '\n', line.size()) != nullptr) {
        for (std::size_t k = start; k < text_.size(); ++k) {
            if (text_[k] == '\r' || text_[k] == '\n') text_[k] = ' ';
        }
    }
    ends_.push_back(text_.size());
}

std::string_view LibraryLines::Line(std::size_t k) const {
    const std::size_t start = k == 0 ? 0 : ends_[k - 1];
    return std::string_view(text_).substr(start, ends_[k] - start);
}

std::vector<std::string_view> LibraryLines::Views() const {
    std::vector<std::string_view> views;
    views.reserve(Count());
    for (std::size_t k = 0; k < Count(); ++k) views.push_back(Line(k));
    return views;
}

std::string LibraryLines::Joined(char terminator) const {
    std::string text;
    text.reserve(Bytes() + Count());
    for (std::size_t k = 0; k < Count(); ++k) {
        text += Line(k);
        text += terminator;
    }
    return text;
}

HistoryFileRead ReadHistoryFile(const std::string& path) {
    HistoryFileRead read;
    const auto fail = [&read](const char* reason) {
        read.failure = reason;
        return std::move(read);
    };
    if (path.empty()) return fail("ERROR|NOFILE");
    DynamicLibrary library;
    if (!library.Load(kHistoryLibraryName)) return fail("ERROR|NODLL");

    // The library reads from this buffer until the last line was pulled, so it lives until
    // the end of this function. A file that cannot be read, or one too large for the
    // library's int size, is handed over as empty input, which the library refuses.
    // A file too large for the library is refused by its size, before it is read: reading
    // gigabytes only to refuse them would hold up the import for minutes.
    std::vector<uint8_t> bytes;
    const int64_t size = FileSize(path);
    if (size > 0 && size <= INT_MAX &&
        (!ReadWholeFile(path, bytes) || bytes.size() > static_cast<size_t>(INT_MAX))) {
        bytes.clear();
    }
    const auto specify = reinterpret_cast<SpecifyInputFileFn>(library.Symbol("SpecifyInputFile"));
    if (specify == nullptr) return fail("ERROR|UNKNOWN FILE");
    static const unsigned char kNoBytes[1] = {0};
    const int code =
        specify(bytes.empty() ? kNoBytes : bytes.data(), static_cast<int>(bytes.size()));
    if (code != 0) return fail("ERROR|PARSING ERROR");

    // Lines take about twice the file's bytes; one reservation spares the regrowth copies.
    read.lines.Reserve(std::min<size_t>(bytes.size() * 2, size_t{64} << 20));
    const auto next = reinterpret_cast<GetNextRecordFn>(library.Symbol("GetNextRecord"));
    if (next == nullptr) return read;
    std::vector<char> line(kLineBufferSize + 1, '\0');
    int result = kWholeLine;
    for (int lines = 0; result == kWholeLine && lines < kMaxLines; ++lines) {
        // A library that ends without writing the buffer must not repeat the last line.
        line[0] = '\0';
        result = next(line.data(), kLineBufferSize);
        // Up to the first NUL, never past the buffer; the spare byte keeps it terminated.
        line[kLineBufferSize] = '\0';
        const size_t length = std::strlen(line.data());
        // Every line ends with its line feed.
        read.lines.Add(std::string_view(line.data(), length > 0 ? length - 1 : 0));
    }
    return read;
}

}  // namespace vessilo
