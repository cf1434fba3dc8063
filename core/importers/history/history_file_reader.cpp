#include "core/importers/history/history_file_reader.h"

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

std::string ReadHistoryFile(const std::string& path) {
    if (path.empty()) return "ERROR|NOFILE";
    DynamicLibrary library;
    if (!library.Load(kHistoryLibraryName)) return "ERROR|NODLL";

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
    if (specify == nullptr) return "ERROR|UNKNOWN FILE";
    static const unsigned char kNoBytes[1] = {0};
    const int code =
        specify(bytes.empty() ? kNoBytes : bytes.data(), static_cast<int>(bytes.size()));
    if (code != 0) return "ERROR|PARSING ERROR";

    std::string text;
    const auto next = reinterpret_cast<GetNextRecordFn>(library.Symbol("GetNextRecord"));
    if (next == nullptr) return text;
    std::vector<char> line(kLineBufferSize + 1, '\0');
    int result = kWholeLine;
    for (int lines = 0; result == kWholeLine && lines < kMaxLines; ++lines) {
        // A library that ends without writing the buffer must not repeat the last line.
        line[0] = '\0';
        result = next(line.data(), kLineBufferSize);
        // Up to the first NUL, never past the buffer; the spare byte keeps it terminated.
        line[kLineBufferSize] = '\0';
        const size_t length = std::strlen(line.data());
        // Every line ends with its line feed, which the CR replaces. A CR or LF inside the
        // line would split it into two lines of the history text.
        if (length > 0) {
            const size_t start = text.size();
            text.append(line.data(), length - 1);
            for (size_t k = start; k < text.size(); ++k) {
                if (text[k] == '\r' || text[k] == '\n') text[k] = ' ';
            }
        }
        text += '\r';
    }
    return text;
}

}  // namespace vessilo
