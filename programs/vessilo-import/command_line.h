#pragma once
// The command line of vessilo-import: positional EDITION FILENUMBER [HISTORYFILE] and the
// long options, "--name VALUE" or "--name=VALUE"; "--" ends the options.

#include <optional>
#include <string>
#include <vector>

namespace vessilo::batch {

struct Options {
    bool help = false;
    bool version = false;
    std::string edition;      // UTF-8, as typed
    int fileNumber = 0;       // 0..99999
    std::string historyFile;  // UTF-8 path; "" for none
    std::string historyFileAnsi;  // the same as the program's Windows-1252 text, set by main
    std::optional<int> device;
    std::optional<int> port;  // 1..256
    std::string jsonPath;     // "" none, "-" standard output
    std::string csvFolder;    // "" none
    std::string reportPath;   // "" none
    std::string storePath;    // "" none: the store the import is added to
    std::string language;     // of the report: "" chosen like the wizard's, else "de", ...
    // The report's glucose unit and period, as typed ("" where not given).
    std::string reportUnits, reportDays, reportFrom, reportTo;
    bool hostFile = true;
    std::string timezone;  // IANA name, or "local" for the system's zone; "" none
    std::optional<int> utcOffsetMinutes;
};

struct Parsed {
    Options options;
    std::string error;  // "" when the line is usable
};

Parsed ParseCommandLine(const std::vector<std::string>& arguments);

// The usage text (for --help on standard output, after a usage error on standard error).
std::string UsageText();

// Exit statuses, as the usage text and the manual page state them.
inline constexpr int kExitWritten = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitPartial = 3;
inline constexpr int kExitWrittenInPart = 4;  // some files were written, then a step failed

}  // namespace vessilo::batch
