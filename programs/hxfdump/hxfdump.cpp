// hxfdump FILE: loads the history parser library as the wizard does ("vessilo.dll"), hands it
// the file and prints the header lines and every line it gives. Ends with status 0 when the
// whole file was read, 1 when the library refused the file or stopped with a failure, 2 on a
// usage or loading problem. The same program in the Windows build, where its lines are
// compared with those of the Linux build byte for byte.

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "history_parser/include/vessilo.h"
#include "platform/command_line.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"

namespace {

const char* ResultMeaning(int code) {
    switch (code) {
        case 1:
            return "not a controller history file (empty, or unknown format header)";
        case 2:
            return "the controller revision message is missing or invalid";
        case 3:
            return "the basal program names are missing or invalid";
        case 4:
            return "the controller settings are missing or refer outside themselves";
        case 5:
            return "a profile is missing or invalid";
        case 6:
            return "the factory data are missing or unreadable";
        case 7:
            return "the file comes from another manufacturer or product";
        default:
            return "unknown result";
    }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Text mode would turn every LF of the lines into CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const std::vector<std::string> arguments = vessilo::ProgramArguments(argc, argv);
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: hxfdump FILE\n");
        return 2;
    }
    const char* path = arguments[0].c_str();
    std::vector<uint8_t> bytes;
    if (!vessilo::ReadWholeFile(arguments[0], bytes)) {
        std::fprintf(stderr, "hxfdump: cannot open %s\n", path);
        return 2;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        std::fprintf(stderr, "hxfdump: %s is too large\n", path);
        return 2;
    }

    // Found as the wizard finds it: beside the program, then on the system's library path.
    vessilo::DynamicLibrary library;
    if (!library.Load("vessilo.dll")) {
        std::fprintf(stderr, "hxfdump: cannot load vessilo.dll (%s)\n",
                     vessilo::NativeLibraryName("vessilo.dll").c_str());
        return 2;
    }
    auto specify =
        reinterpret_cast<decltype(&SpecifyInputFile)>(library.Symbol("SpecifyInputFile"));
    auto next = reinterpret_cast<decltype(&GetNextRecord)>(library.Symbol("GetNextRecord"));
    auto header = reinterpret_cast<decltype(&GetHeaderLines)>(library.Symbol("GetHeaderLines"));
    auto close = reinterpret_cast<decltype(&CloseInputFile)>(library.Symbol("CloseInputFile"));
    if (!specify || !next || !header || !close) {
        std::fprintf(stderr, "hxfdump: vessilo.dll lacks an export\n");
        return 2;
    }

    int status = 0;
    // An empty file still gets a valid pointer, as the wizard passes one.
    static const unsigned char kNone = 0;
    const int code = specify(bytes.empty() ? &kNone : bytes.data(), static_cast<int>(bytes.size()));
    if (code != 0) {
        std::fprintf(stderr, "hxfdump: %s refused (%d): %s\n", path, code, ResultMeaning(code));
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
            std::fprintf(stderr, "hxfdump: the library stopped reading %s\n", path);
            status = 1;
        }
    }
    close();
    return status;
}
