// vessilo-import: the wizard's transfer run and export step without a window, for support
// staff and scripts, plus the open-data exports (JSON, CSV). Shares all import and export
// code with the wizard. `vessilo-import --help` describes the command line and exit status.

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/heap.h"
#include "programs/vessilo-import/batch_import.h"
#include "programs/vessilo-import/command_line.h"
#include "programs/vessilo-import/interrupt_cleanup.h"
#include "programs/vessilo-import/preflight.h"
#include "programs/vessilo-import/zone_database.h"

int main(int argc, char** argv) {
    // A full controller history with its exports takes about 10 MB of heap: room to spare.
    vessilo::PrepareHeap(std::size_t{64} << 20);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    vessilo::batch::Parsed parsed = vessilo::batch::ParseCommandLine(arguments);
    if (parsed.error.empty() && !parsed.options.timezone.empty()) {
        parsed.error = vessilo::batch::CheckZoneName(parsed.options.timezone);
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vessilo-import: %s\n%s", parsed.error.c_str(),
                     vessilo::batch::UsageText().c_str());
        return vessilo::batch::kExitUsage;
    }
    if (parsed.options.help || parsed.options.version) {
        if (parsed.options.help) {
            std::fputs(vessilo::batch::UsageText().c_str(), stdout);
        } else {
            std::printf("vessilo-import (vessilo) %s\n", VESSILO_PACKAGE_VERSION);
        }
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : vessilo::batch::kExitFailed;
    }
    if (!parsed.options.historyFile.empty()) {
        // The platform's conversion keeps a name in another encoding than UTF-8 as the
        // bytes that name the file; equal words convert alike, so any match will do.
        const std::vector<std::string> ansi = vessilo::ProgramArguments(argc, argv);
        for (size_t i = 0; i < arguments.size() && i < ansi.size(); ++i) {
            if (arguments[i] == parsed.options.historyFile) parsed.options.historyFileAnsi = ansi[i];
        }
    }
    std::string why;
    if (const int status = vessilo::batch::CheckBeforeReading(parsed.options, why)) {
        std::fprintf(stderr, "vessilo-import: %s\n%s", why.c_str(),
                     status == vessilo::batch::kExitUsage ? vessilo::batch::UsageText().c_str() : "");
        return status;
    }
    vessilo::batch::InstallInterruptCleanup();
    return vessilo::RunBatchImport(parsed.options, stderr, stdout);
}
