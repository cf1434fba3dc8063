/*
 * Runs the checks that must pass before anything is read, in order: SOURCE_DATE_EPOCH, then
 * clashing outputs, then outputs that can never be written. A history file found later by the
 * drive scan gets the clash check once its path is known.
 */
#include "programs/vessilo-import/preflight.h"

#include "core/text/codepage1252.h"
#include "platform/files.h"
#include "programs/vessilo-import/export_moment.h"
#include "programs/vessilo-import/output_targets.h"

namespace vessilo::batch {

int CheckBeforeReading(const Options& options, std::string& why) {
    why = CheckSourceDateEpoch();
    if (!why.empty()) return kExitUsage;
    const std::string input =
        options.historyFile.empty()
            ? std::string()
            : NativePath(options.historyFileAnsi.empty() ? Utf8To1252(options.historyFile)
                                                         : options.historyFileAnsi);
    why = OutputsClash(options, input);
    if (!why.empty()) return kExitUsage;
    why = RefusedOutput(options);
    if (!why.empty()) {
        why = "cannot write " + why + "; nothing was read or written";
        return kExitFailed;
    }
    return 0;
}

std::string CheckFoundInput(const Options& options, const std::string& found) {
    // A named history file was already compared before reading, and an empty `found` has nothing
    // to compare.
    if (found.empty() || !options.historyFile.empty()) return "";
    return OutputsClash(options, NativePath(found));
}

}  // namespace vessilo::batch
