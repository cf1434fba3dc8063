// vessilo-import: the wizard's transfer run and export step without a window, for support
// staff and scripts, plus the open-data exports (JSON, CSV). Shares all import and export
// code with the wizard. `vessilo-import --help` describes the command line and exit status.

#include <cstdio>
#include <string>
#include <vector>

#include "core/frame/program_state.h"
#include "programs/vessilo-import/batch_import.h"
#include "programs/vessilo-import/command_line.h"
#include "programs/vessilo-import/zone_database.h"

int main(int argc, char** argv) {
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
            std::printf("vessilo-import %s\n", vessilo::kProgramVersion);
        }
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : vessilo::batch::kExitFailed;
    }
    return vessilo::RunBatchImport(parsed.options, stderr, stdout);
}
