/*
 * Hands a finished transfer to the host program. It looks up the host's import folder in the
 * registry, names a file there from the current time and the file number, writes the file, and
 * reports one of four outcomes.
 */
#include "core/export/export_transfer.h"

#include "core/catalogue/text_catalogue.h"
#include "core/format/date.h"
#include "core/frame/program_state.h"
#include "core/host_import/host_import_file.h"
#include "core/text/text_ops.h"
#include "platform/registry.h"

namespace vessilo {

namespace {
constexpr int kExportText = 2501;
constexpr const char* kHostName = "HELVOR";
}  // namespace

// The current-user value wins over the machine-wide one. A trailing backslash is added so that a
// file name can follow directly.
std::string HostImportFolder(const std::string& editionKey) {
    const std::string key = "software\\norvantis\\" + editionKey;
    std::string folder = ReadRegistryText(RegistryRoot::CurrentUser, key, "importdir");
    if (folder.empty()) folder = ReadRegistryText(RegistryRoot::LocalMachine, key, "importdir");
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

std::string HostImportFileName(const std::string& folder, int fileNumber, int moment) {
    return folder + FormatDate("%dd%mm%yyyy%hh%ii%ss", moment) + "." +
           PadLeft(IntegerText(fileNumber), 5, "0");
}

ExportOutcome ExportTransfer() {
    ProgramState& program = Program();
    ExportOutcome outcome;
    const std::string folder = HostImportFolder(program.editionKey);
    // Without a folder nothing is written; instead, text 2501 with the host name goes to the
    // status text.
    if (folder.empty()) {
        SetStatusText(GetText(kExportText, kHostName));
        outcome.kind = ExportOutcome::Kind::NoFolder;
        return outcome;
    }
    outcome.path = HostImportFileName(folder, program.fileNumber, Now());
    switch (WriteHostImportFile(program.transferResult, outcome.path, program.selectedUsers)) {
        case kHostImportWritten:
            outcome.kind = ExportOutcome::Kind::Written;
            break;
        case kHostImportRefused:
            outcome.kind = ExportOutcome::Kind::Refused;
            break;
        // Any other result from the writer counts as a write failure.
        default:
            outcome.kind = ExportOutcome::Kind::WriteFailed;
            break;
    }
    return outcome;
}

}  // namespace vessilo
