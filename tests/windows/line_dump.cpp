// line_dump FILE: what hxfdump prints on Linux, from vessilo.dll loaded by name as the wizard
// loads it, with standard output in binary mode so that the lines reach the comparison
// byte for byte (text mode would turn every LF into CR LF).

#include <fcntl.h>
#include <io.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "history_parser/include/vessilo.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc != 2) {
        std::fprintf(stderr, "usage: line_dump FILE\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!vessilo::ReadWholeFile(argv[1], bytes) || bytes.size() > static_cast<size_t>(INT_MAX)) {
        std::fprintf(stderr, "line_dump: cannot read %s\n", argv[1]);
        return 2;
    }
    vessilo::DynamicLibrary library;
    if (!library.Load("vessilo.dll")) {
        std::fprintf(stderr, "line_dump: cannot load vessilo.dll\n");
        return 2;
    }
    auto specify =
        reinterpret_cast<decltype(&SpecifyInputFile)>(library.Symbol("SpecifyInputFile"));
    auto next = reinterpret_cast<decltype(&GetNextRecord)>(library.Symbol("GetNextRecord"));
    auto header = reinterpret_cast<decltype(&GetHeaderLines)>(library.Symbol("GetHeaderLines"));
    auto close = reinterpret_cast<decltype(&CloseInputFile)>(library.Symbol("CloseInputFile"));
    if (!specify || !next || !header || !close) {
        std::fprintf(stderr, "line_dump: vessilo.dll lacks an export\n");
        return 2;
    }
    int status = 0;
    // An empty file still gets a valid pointer, as the program passes one.
    static const unsigned char kNone = 0;
    const int code = specify(bytes.empty() ? &kNone : bytes.data(), static_cast<int>(bytes.size()));
    if (code != 0) {
        std::fprintf(stderr, "line_dump: %s refused (%d)\n", argv[1], code);
        status = 1;
    } else {
        std::fputs(header(), stdout);
        char line[1024];
        int result;
        while ((result = next(line, sizeof line)) != VESSILO_LINE_NONE) {
            std::fputs(line, stdout);
            if (result == VESSILO_LINE_CUT) std::fputs("\n", stdout);
        }
        if (line[0] != '\0') {
            std::fputs(line, stdout);
            std::fprintf(stderr, "line_dump: the library stopped reading %s\n", argv[1]);
            status = 1;
        }
    }
    close();
    return status;
}
