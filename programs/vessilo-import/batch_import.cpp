#include "programs/vessilo-import/batch_import.h"

#include <set>

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/text_catalogue.h"
#include "core/export/export_transfer.h"
#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/importers/history/history_file_reader.h"
#include "core/text/codepage1252.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"
#include "platform/program_path.h"

namespace vessilo {

namespace {

void Say(std::FILE* messages, const std::string& text1252) {
    std::fprintf(messages, "vessilo-import: %s\n", Cp1252ToUtf8(text1252).c_str());
    std::fflush(messages);
}

// Why a history file could not be read; the transfer result keeps only "ERROR".
std::string ReadFailure(const std::string& path) {
    const std::string detail = Field(LastFailedAnswer(), 2, "|");  // not read a second time
    if (detail == "NODLL") {
        return "the history parser library (" + std::string(kHistoryLibraryName) + ", here " +
               NativeLibraryName(kHistoryLibraryName) + ") could not be loaded";
    }
    if (detail == "UNKNOWN FILE") return "the history parser library lacks SpecifyInputFile";
    if (detail == "PARSING ERROR") {
        return "the file " + path +
               " is missing, empty or not a controller history file the library accepts";
    }
    return "the history file " + path + " could not be read";
}

}  // namespace

int RunBatchImport(const BatchRequest& request, std::FILE* messages, std::FILE* result) {
    ProgramState& program = Program();
    program.editionKey = request.editionKey.empty() ? "HELVOR5" : request.editionKey;
    program.fileNumber = request.fileNumber;
    program.importFilePath = request.historyFile;
    program.deviceNumber =
        request.historyFile.empty() ? device::kControllerCable : device::kControllerFile;
    program.settingsPath = SettingsFilePath();
    program.languageNumber = kLanguageEnglish;

    if (HostImportFolder(program.editionKey).empty()) {
        Say(messages, "the registry names no import folder for the host edition " +
                          program.editionKey + " (value \"importdir\" of software\\norvantis\\" +
                          program.editionKey + "); nothing was imported");
        return 1;
    }

    // The status line goes to the messages: each text once (the transfer run may repeat a
    // drive scan for every port it tries), and the mapping's progress only every tenth.
    int maximum = 0;
    int position = 0;
    int lastTenth = -1;
    std::set<std::string> said;
    Hooks() = FrameHooks();
    Hooks().progress = [&](int pos, int max, int hide) {
        if (hide != 0) return;
        if (max > 0 || (pos == 0 && max == 0)) {
            maximum = max;
            lastTenth = -1;
        }
        position = pos;
    };
    Hooks().status = [&](const std::string& text) {
        if (maximum > 0) {
            const int tenth = static_cast<int>(10LL * position / maximum);
            if (tenth == lastTenth) return;
            lastTenth = tenth;
        }
        if (!said.insert(text).second) return;
        Say(messages, text);
    };

    const std::string transfer = RunTransfer(program.deviceNumber, 0, 0);
    if (transfer.rfind("HELVOR IMPORT FORMAT", 0) != 0) {
        const std::string reason = Field(transfer, 2, "|");
        if (reason == "NOT FOUND") {
            Say(messages, "no controller history file (*.hxf) in the root of the drives A: to Z:");
        } else if (reason == "CANCELLED") {
            Say(messages, "the transfer was cancelled");
        } else if (reason == "ERROR") {
            Say(messages, "transfer failed: " + ReadFailure(program.importFilePath));
        } else {
            Say(messages, "transfer failed: no importer answered for device " +
                              IntegerText(program.deviceNumber));
        }
        return 1;
    }
    Say(messages, "read " + GetKeyValue("RECORDS", TransferHeaderLine(transfer), "^") +
                      " records from " +
                      Mid(GetKeyValue("COM", TransferHeaderLine(transfer), "^"), 8, 1 << 30));

    const ExportOutcome outcome = ExportTransfer();
    switch (outcome.kind) {
        case ExportOutcome::Kind::Written:
            Say(messages, "wrote the host import file " + NativePath(outcome.path));
            std::fprintf(result, "%s\n", NativePath(outcome.path).c_str());
            std::fflush(result);
            return 0;
        case ExportOutcome::Kind::NoFolder:
            Say(messages, "the registry names no import folder; nothing was written");
            return 1;
        case ExportOutcome::Kind::Refused:
            Say(messages, "the transfer gave no data to export");
            return 1;
        case ExportOutcome::Kind::WriteFailed:
        default:
            Say(messages, "could not write the host import file " + outcome.path +
                              "; nothing was left there");
            return 1;
    }
}

}  // namespace vessilo
