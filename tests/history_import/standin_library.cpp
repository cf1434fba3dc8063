// Stand-ins for the history parser library that lack part of its interface, hand out a
// line too long for the program's buffer, never report the end of the lines, or report it
// without writing the buffer.

#include <cstring>
#include <string>

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

#if !defined(STANDIN_nospecify)
STANDIN_EXPORT int SpecifyInputFile(const unsigned char* data, int size) {
    (void)data;
    return size > 0 ? 0 : 1;
}
#endif

#if !defined(STANDIN_nonext)
namespace {
int calls = 0;

int Hand(char* buffer, int size, const std::string& line, int result) {
    const size_t room = size > 0 ? static_cast<size_t>(size - 1) : 0;
    const size_t n = line.size() < room ? line.size() : room;
    std::memset(buffer, 0, static_cast<size_t>(size));
    std::memcpy(buffer, line.data(), n);
    return result;
}
}  // namespace

STANDIN_EXPORT int GetNextRecord(char* buffer, int size) {
#if defined(STANDIN_stale)
    // Reports the end without touching the buffer, which still holds the last line.
    if (calls++ == 0) return Hand(buffer, size, "User Setting\tLANGUAGE\tGerman\n", 0);
    return 2;
#endif
#if defined(STANDIN_endless)
    // Never reports the end.
    ++calls;
    return Hand(buffer, size, "Insulin Summary\t3/2/2026\n", 0);
#endif
    switch (calls++) {
        case 0:
            return Hand(buffer, size, "User Setting\tLANGUAGE\tGerman\n", 0);
        case 1: {
            // 1100 characters: cut to the buffer, reported with 1.
            std::string line = "User Setting\tLONG\t" + std::string(1100 - 19, 'x') + "\n";
            return Hand(buffer, size, line, line.size() > static_cast<size_t>(size - 1) ? 1 : 0);
        }
        default:
            return Hand(buffer, size, "", 2);
    }
}
#endif
