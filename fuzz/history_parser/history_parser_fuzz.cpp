// Arbitrary bytes as a history file: recognition, the header queries and every line.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "history_parser/include/vessilo.h"

namespace {

// Mutated files almost never pass the message checksums; a second pass with every
// checksum made right lets the fuzzer reach the records, the day walk and the lines.
void RepairChecksums(std::vector<unsigned char>& bytes) {
    size_t p = 0;
    while (p + 2 <= bytes.size()) {
        const size_t n = (static_cast<size_t>(bytes[p]) << 8) | bytes[p + 1];
        p += 2;
        if (n > 5000 || p + n > bytes.size()) return;
        if (n >= 3) {
            unsigned sum = 0;
            for (size_t i = 0; i < n - 2; ++i) sum += bytes[p + i];
            bytes[p + n - 2] = static_cast<unsigned char>(sum >> 8);
            bytes[p + n - 1] = static_cast<unsigned char>(sum);
        }
        p += n;
    }
}

// The record a whole line stands for ("History\t12", "Pump Alarm\t3", an error line), or ""
// for a line that stands for none.
std::string RecordKey(const char* line) {
    const std::string text = line;
    if (text.compare(0, 6, "Error\t") == 0) return text;
    if (text.compare(0, 8, "History\t") != 0 && text.compare(0, 11, "Pump Alarm\t") != 0)
        return std::string();
    const size_t tab = text.find('\t', text.find('\t') + 1);
    return text.substr(0, tab);
}

void ReadFile(const std::vector<unsigned char>& bytes) {
    const int code =
        SpecifyInputFile(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(bytes.size()));
    (void)GetHeaderLines();
    (void)GetSerialNumber();
    // Buffers of exactly the documented size, on the heap, so that a longer name is caught.
    std::vector<char> maker(VESSILO_PRODUCT_NAME_SIZE), product(VESSILO_PRODUCT_NAME_SIZE);
    GetProductID(maker.data(), product.data());
    if (code == 0) {
        // Small buffers on some inputs, so that cutting is exercised too.
        const int sizes[] = {1024, 1, 2, 37};
        const int bufferSize = sizes[bytes.size() % 4];
        std::vector<char> buffer(static_cast<size_t>(bufferSize));
        int lines = 0;
        std::set<std::string> records;
        int result;
        while ((result = GetNextRecord(buffer.data(), bufferSize)) != VESSILO_LINE_NONE) {
            if (std::memchr(buffer.data(), 0, buffer.size()) == nullptr) __builtin_trap();
            // No record comes out twice.
            if (result == VESSILO_LINE_WHOLE) {
                const std::string key = RecordKey(buffer.data());
                if (!key.empty() && !records.insert(key).second) __builtin_trap();
            }
            ++lines;
            // More lines than records and summaries a file can hold means a loop.
            if (lines > 7181 * 2 + 3620 * 2 + 400) __builtin_trap();
        }
        // Nothing may follow the end, whatever ended the sequence.
        if (GetNextRecord(buffer.data(), bufferSize) != VESSILO_LINE_NONE || buffer[0] != '\0') {
            __builtin_trap();
        }
    } else {
        char buffer[16];
        GetNextRecord(buffer, sizeof buffer);
    }
    CloseInputFile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    // Exact-size copies: any read beyond the caller's buffer is caught.
    std::vector<unsigned char> bytes(data, data + size);
    ReadFile(bytes);
    RepairChecksums(bytes);
    if (!std::equal(bytes.begin(), bytes.end(), data)) ReadFile(bytes);
    return 0;
}
