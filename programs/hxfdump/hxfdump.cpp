// hxfdump FILE: loads the history parser library as the wizard does ("vessilo.dll"), hands it
// the file and prints the header lines and every line it gives. Ends with status 0 when the
// whole file was read, 1 when the file is empty or the library refused it or stopped with a
// failure, 2 on a usage problem or when the file or the library cannot be loaded. The same
// program in the Windows build, where its lines are compared with those of the Linux build
// byte for byte.

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "history_parser/include/vessilo.h"
#include "platform/command_line.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"

#ifndef VESSILO_PACKAGE_VERSION
#define VESSILO_PACKAGE_VERSION "1.0.0"
#endif

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kTrouble = 2;

const char kUsageLine[] = "usage: hxfdump [--help] [--version] [--] FILE\n";
const char kHelp[] =
    "Prints the header lines and every record line the vessilo library reads from a\n"
    "controller history file. FILE - reads the file from standard input.\n"
    "Exit status: 0 the whole file was read, 1 the file is empty, was refused or could\n"
    "not be read to its end, 2 a usage problem or a file or library that cannot be loaded.\n";

const char* ResultMeaning(int code) {
    switch (code) {
        case 1:
            return "not a controller history file (unknown format header)";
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

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "hxfdump: %s\n%sTry 'hxfdump --help' for more.\n", problem.c_str(),
                 kUsageLine);
    return kTrouble;
}

struct Options {
    std::string file;
    bool help = false;
    bool version = false;
};

// Fills `options`; the usage error text when the arguments do not fit.
std::string ParseArguments(const std::vector<std::string>& arguments, Options& options) {
    std::vector<std::string> files;
    bool optionsEnd = false;
    for (const std::string& argument : arguments) {
        if (optionsEnd || argument == "-" || argument.empty() || argument[0] != '-') {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else {
            return "unknown option " + argument;
        }
    }
    if (options.help || options.version) return "";
    if (files.empty()) return "no history file named";
    if (files.size() > 1) return "one history file at a time, not " + std::to_string(files.size());
    options.file = files[0];
    return "";
}

bool ReadStandardInput(std::vector<uint8_t>& bytes) {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return !std::ferror(stdin);
}

// The system's reason why the file cannot be opened for reading.
std::string OpenFailure(const std::string& path) {
    const std::string native = vessilo::NativePath(path);
    if (native.empty()) return "its drive is missing";
    errno = 0;
#ifdef _WIN32
    if (FILE* file = std::fopen(native.c_str(), "rb")) {
        std::fclose(file);
        return "not a regular file";
    }
#else
    // Non-blocking: a pipe given as the file must not hang the program here either.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return "not a regular file";
    }
#endif
    return errno != 0 ? std::strerror(errno) : "unknown reason";
}

// Reads the history file named on the command line; the exit status when it cannot.
int LoadHistoryFile(const std::string& path, std::vector<uint8_t>& bytes) {
    if (path == "-") {
        if (ReadStandardInput(bytes)) return kDone;
        std::fprintf(stderr, "hxfdump: cannot read standard input: %s\n", std::strerror(errno));
        return kTrouble;
    }
    const char* name = path.c_str();
    if (vessilo::FolderExists(path)) {
        std::fprintf(stderr, "hxfdump: %s is a folder; name the history file inside it\n", name);
        return kTrouble;
    }
    if (!vessilo::ReadWholeFile(path, bytes)) {
        std::fprintf(stderr, "hxfdump: cannot open %s: %s; check the file name and its folder\n",
                     name, OpenFailure(path).c_str());
        return kTrouble;
    }
    return kDone;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Text mode would turn every LF of the lines into CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    Options options;
    const std::string problem = ParseArguments(vessilo::ProgramArguments(argc, argv), options);
    if (!problem.empty()) return UsageError(problem);
    if (options.help) {
        std::fputs(kUsageLine, stdout);
        std::fputs(kHelp, stdout);
        return kDone;
    }
    if (options.version) {
        std::printf("hxfdump (vessilo) %s\n", VESSILO_PACKAGE_VERSION);
        return kDone;
    }

    const std::string shown = options.file == "-" ? "standard input" : options.file;
    const char* path = shown.c_str();
    std::vector<uint8_t> bytes;
    if (const int status = LoadHistoryFile(options.file, bytes); status != kDone) return status;
    if (bytes.empty()) {
        std::fprintf(stderr,
                     "hxfdump: %s is empty (0 bytes), not a controller history file; copy the "
                     "file from the controller again\n",
                     path);
        return kRefused;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        std::fprintf(stderr, "hxfdump: %s is too large for a controller history file\n", path);
        return kTrouble;
    }

    // Found as the wizard finds it: beside the program, then on the system's library path.
    vessilo::DynamicLibrary library;
    if (!library.Load("vessilo.dll")) {
        std::fprintf(stderr,
                     "hxfdump: cannot load the vessilo library (%s): %s; install it beside "
                     "hxfdump or on the system's library path\n",
                     vessilo::NativeLibraryName("vessilo.dll").c_str(),
                     vessilo::LastLibraryLoadError().c_str());
        return kTrouble;
    }
    auto specify =
        reinterpret_cast<decltype(&SpecifyInputFile)>(library.Symbol("SpecifyInputFile"));
    auto next = reinterpret_cast<decltype(&GetNextRecord)>(library.Symbol("GetNextRecord"));
    auto header = reinterpret_cast<decltype(&GetHeaderLines)>(library.Symbol("GetHeaderLines"));
    auto close = reinterpret_cast<decltype(&CloseInputFile)>(library.Symbol("CloseInputFile"));
    if (!specify || !next || !header || !close) {
        std::fprintf(stderr,
                     "hxfdump: the vessilo library that was loaded lacks an export; install "
                     "a complete one\n");
        return kTrouble;
    }

    int status = kDone;
    const int code = specify(bytes.data(), static_cast<int>(bytes.size()));
    if (code != 0) {
        std::fprintf(stderr, "hxfdump: %s refused (%d): %s\n", path, code, ResultMeaning(code));
        status = kRefused;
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
            status = kRefused;
        }
    }
    close();
    return status;
}
