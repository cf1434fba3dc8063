#include "programs/vessilo-import/batch_import.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <sys/stat.h>

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/text_catalogue.h"
#include "core/export/export_transfer.h"
#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/importers/gm550/gm550_records.h"
#include "core/importers/history/history_answer.h"
#include "core/importers/history/history_file_reader.h"
#include "core/open_data/csv_writer.h"
#include "core/open_data/json_writer.h"
#include "core/open_data/time_zone.h"
#include "core/report/report_language.h"
#include "core/report/report_writer.h"
#include "core/text/codepage1252.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "platform/dynamic_library.h"
#include "platform/files.h"
#include "platform/program_path.h"
#include "programs/vessilo-import/export_files.h"
#include "programs/vessilo-import/open_data_collector.h"
#include "programs/vessilo-import/zone_database.h"
#include "programs/store_commands/store_import.h"

namespace vessilo {

namespace {

using batch::Options;

// Messages are UTF-8; texts of the program (Windows-1252) are converted where they are
// taken in, paths of this machine never.
void Say(std::FILE* messages, const std::string& utf8) {
    std::fprintf(messages, "vessilo-import: %s\n", utf8.c_str());
    std::fflush(messages);
}

bool IsMeter(int device) {
    return device == 123 || device == 124 || device == 125 || device == 148;
}

// Why a named history file cannot be imported, before the library sees it; "" when it is
// a non-empty regular file that can be opened.
std::string HistoryFileProblem(const std::string& shown, const std::string& native) {
    struct stat st;
    if (native.empty()) {
        return "the history file " + shown + " names a drive that is not there (no link for it in " +
               PrefixFolder() + "/dosdevices); check the drive letter";
    }
    if (::stat(native.c_str(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return "the history file " + shown + " does not exist (" + std::strerror(error) +
                   "); check the path";
        }
        return "cannot open the history file " + shown + ": " + std::strerror(error);
    }
    if (S_ISDIR(st.st_mode)) {
        return shown + " is a folder, not a history file; name the .hxf file inside it";
    }
    if (!S_ISREG(st.st_mode)) return shown + " is not a regular file; name a .hxf file";
    if (st.st_size == 0) {
        return "the history file " + shown +
               " is empty (0 bytes); copy it from the controller again";
    }
    if (st.st_size > INT_MAX) {
        return "the history file " + shown + " is too large (" + std::to_string(st.st_size) +
               " bytes): not a controller history file; name the .hxf file from the controller";
    }
    std::FILE* file = std::fopen(native.c_str(), "rb");
    if (file == nullptr) {
        return "cannot open the history file " + shown + ": " + std::strerror(errno) +
               "; check its permissions";
    }
    std::fclose(file);
    return "";
}

// Why the registry names no import folder: the file or the value is missing.
std::string NoImportFolder(const std::string& edition) {
    const std::string prefix = PrefixFolder();
    const std::string registry = prefix + "/registry.reg";
    const std::string key = "software\\norvantis\\" + Cp1252ToUtf8(edition);
    std::FILE* file = std::fopen(registry.c_str(), "rb");
    if (file == nullptr) {
        return "cannot read the registry file " + registry + " (" + std::strerror(errno) +
               "; prefix " + prefix + ", from VESSILO_PREFIX or ~/.vessilo): it must name the "
               "import folder as value \"importdir\" of " + key + "; nothing was imported";
    }
    std::fclose(file);
    return "the registry file " + registry + " names no import folder for the host edition " +
           Cp1252ToUtf8(edition) + " (value \"importdir\" of " + key +
           "); add it there; nothing was imported";
}

// Why the history file of a failed controller transfer could not be read.
std::string ReadFailure(const std::string& shown) {
    const std::string detail = Field(LastFailedAnswer(), 2, "|");  // not read a second time
    const std::string library = NativeLibraryName(kHistoryLibraryName);
    if (detail == "NODLL") {
        return "the history parser library (" + library + ") could not be loaded: " +
               LastLibraryLoadError() + "; reinstall the program";
    }
    if (detail == "UNKNOWN FILE") {
        return "the history parser library (" + library +
               ") lacks SpecifyInputFile; reinstall the program";
    }
    return "the history file " + shown +
           " is not a controller history file (the history parser refused it); copy the .hxf "
           "file from the controller again";
}

open_data::Source DescribeSource(int device, const std::string& historyPath,
                                 const std::string& portName) {
    open_data::Source source;
    const bool meter = IsMeter(device);
    source.kind = meter ? "blood-glucose-meter" : "insulin-pump-controller";
    source.deviceNumber = device;
    source.model = Cp1252ToUtf8(meter ? gm550::MeterName(device) : HistoryDeviceName(device));
    const std::string serial = Cp1252ToUtf8(Program().serialNumber);
    if (!serial.empty()) source.serialNumber = serial;
    // Stable across imports: the cable and the file of one controller give one id.
    std::string id = Cp1252ToUtf8(meter ? gm550::MeterName(device)
                                        : HistoryDeviceName(device::kControllerCable));
    if (!serial.empty()) id += " " + serial;
    // Letters, digits and single dashes: safe in file names and URLs.
    std::string clean;
    for (char c : id) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.';
        if (plain) {
            clean += c;
        } else if (!clean.empty() && clean.back() != '-') {
            clean += '-';
        }
    }
    while (!clean.empty() && clean.back() == '-') clean.pop_back();
    source.deviceId = clean;
    if (!historyPath.empty()) source.file = Cp1252ToUtf8(historyPath);
    if (!portName.empty()) source.port = Cp1252ToUtf8(portName);
    return source;
}

int64_t ExportMoment() {
    // Reproducible builds' convention: a fixed moment makes two exports byte-identical.
    if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH"); fixed && *fixed) {
        return std::strtoll(fixed, nullptr, 10) * 1000;
    }
    return static_cast<int64_t>(std::time(nullptr)) * 1000;
}

// How many of how many records could not be read; {0, 0} when all were.
std::pair<int, int> Unread(const open_data::Document& document) {
    const ProgramState& program = Program();
    if (program.unreadRecords > 0) return {program.unreadRecords, program.expectedRecords};
    int unread = 0;
    for (const auto& problem : document.problems) {
        if (problem.log != "import") ++unread;
    }
    if (unread == 0) return {0, 0};
    int read = 0;
    for (const auto& datum : document.data) {
        if (datum.origin.log != "summary") ++read;
    }
    return {unread, unread + read};
}

struct Status {
    int maximum = 0, position = 0, lastTenth = -1;
    std::set<std::string> said;
};

// Progress goes to the messages: each text once (the transfer run may repeat a search for
// every port it tries), and the reading counts only every tenth.
void ReportProgress(std::FILE* messages, Status& status) {
    Hooks() = FrameHooks();
    Hooks().progress = [&status](int pos, int max, int hide) {
        if (hide != 0) return;
        if (max > 0 || (pos == 0 && max == 0)) {
            status.maximum = max;
            status.lastTenth = -1;
        }
        status.position = pos;
    };
    Hooks().status = [messages, &status](const std::string& text) {
        if (status.maximum > 0) {
            const int tenth = static_cast<int>(10LL * status.position / status.maximum);
            if (tenth == status.lastTenth) return;
            status.lastTenth = tenth;
        }
        if (!status.said.insert(text).second) return;
        Say(messages, Cp1252ToUtf8(text));
    };
}

// Standard output for the JSON; the first failure is kept.
struct StreamOutput final : open_data::TextOutput {
    explicit StreamOutput(std::FILE* file) : file(file) {}
    void Write(const char* bytes, size_t size) override {
        if (!failed && std::fwrite(bytes, 1, size, file) != size) {
            failed = true;
            error = errno;
        }
    }
    std::FILE* file;
    bool failed = false;
    int error = 0;
};

// The exports, before the host import file: when they fail the host gets nothing either,
// so a second run does not hand it the same data twice.
bool WriteExports(const Options& options, open_data::Document& document, std::FILE* messages,
                  std::FILE* result, std::vector<std::string>& written) {
    if (options.utcOffsetMinutes) {
        document.timezone.kind = open_data::TimeZoneChoice::Kind::FixedOffset;
        document.timezone.offsetMinutes = *options.utcOffsetMinutes;
        open_data::PlaceDocument(open_data::FixedOffsetZone(*options.utcOffsetMinutes), document);
    } else if (!options.timezone.empty()) {
        document.timezone.kind = open_data::TimeZoneChoice::Kind::Named;
        document.timezone.name = batch::RecordedZoneName(options.timezone);
        batch::PlaceInNamedZone(options.timezone, document);
    }
    // Each export goes to its file as it is written: no whole text is held in memory.
    batch::StagedFiles files;
    if (!options.csvFolder.empty() && files.Folder(options.csvFolder).empty()) {
        open_data::WriteCsvFiles(document, [&](const char* name) -> open_data::TextOutput& {
            return files.Open(options.csvFolder + "/" + name);
        });
    }
    if (files.Failure().empty() && !options.jsonPath.empty() && options.jsonPath != "-") {
        open_data::WriteJson(document, files.Open(options.jsonPath));
    }
    if (files.Failure().empty() && !options.reportPath.empty()) {
        report::ReportOptions report{report::ChooseReportLanguage(
            options.language, Program().editionKey, Program().settingsPath)};
        files.Stage(options.reportPath, report::RenderReport(document, report));
    }
    if (const std::string failure = files.Commit(); !failure.empty()) {
        Say(messages, "could not write the export: " + failure + "; nothing was written");
        return false;
    }
    if (!options.csvFolder.empty()) written.push_back(options.csvFolder);
    if (options.jsonPath == "-") {
        StreamOutput out(result);
        open_data::WriteJson(document, out);
        if (out.failed || std::fflush(result) != 0 || std::ferror(result)) {
            Say(messages, std::string("could not write the JSON to standard output: ") +
                              std::strerror(out.failed ? out.error : errno));
            return false;
        }
    } else if (!options.jsonPath.empty()) {
        written.push_back(options.jsonPath);
    }
    if (!options.reportPath.empty()) written.push_back(options.reportPath);
    return true;
}

}  // namespace

int RunBatchImport(const Options& options, std::FILE* messages, std::FILE* result) {
    ProgramState& program = Program();
    const std::string edition = Utf8To1252(options.edition);
    program.editionKey = edition;
    program.fileNumber = options.fileNumber;
    program.importFilePath = options.historyFileAnsi.empty() ? Utf8To1252(options.historyFile)
                                                             : options.historyFileAnsi;
    program.deviceNumber = options.device.value_or(
        options.historyFile.empty() ? device::kControllerCable : device::kControllerFile);
    program.settingsPath = SettingsFilePath();
    program.languageNumber = kLanguageEnglish;

    if (!options.historyFile.empty()) {
        const std::string problem =
            HistoryFileProblem(options.historyFile, NativePath(program.importFilePath));
        if (!problem.empty()) {
            Say(messages, problem);
            return batch::kExitFailed;
        }
    }
    if (options.hostFile && HostImportFolder(edition).empty()) {
        Say(messages, NoImportFolder(edition));
        return batch::kExitFailed;
    }

    Status status;
    ReportProgress(messages, status);
    // The open-data model is built only for an export or a report that asks for it.
    const bool exporting = !options.jsonPath.empty() || !options.csvFolder.empty() ||
                           !options.reportPath.empty() || !options.storePath.empty();
    batch::OpenDataCollector collector(program.deviceNumber, options.port, exporting);
    const std::string transfer = RunTransfer(program.deviceNumber, 0, 0);
    const bool meter = IsMeter(program.deviceNumber);
    if (transfer.rfind("HELVOR IMPORT FORMAT", 0) != 0) {
        const std::string reason = Field(transfer, 2, "|");
        if (reason == "NOT FOUND") {
            Say(messages, meter ? "no meter answered on " +
                                      (options.port ? "COM" + std::to_string(*options.port)
                                                    : std::string("COM1 to COM256")) +
                                      "; check the cable and that the meter is switched on"
                                : "no controller history file (*.hxf) in the root of the drives "
                                  "A: to Z:; connect the controller or name the file");
        } else if (reason == "CANCELLED") {
            Say(messages, "the transfer was cancelled");
        } else if (reason == "ERROR" && !meter) {
            const std::string shown = options.historyFile.empty()
                                          ? Cp1252ToUtf8(collector.HistoryPath())
                                          : options.historyFile;
            Say(messages, "transfer failed: " + ReadFailure(shown));
        } else if (reason == "ERROR") {
            Say(messages, "transfer failed: the meter stopped answering; check the cable and "
                          "try again");
        } else {
            Say(messages, "transfer failed: no importer answered for device " +
                              std::to_string(program.deviceNumber));
        }
        return batch::kExitFailed;
    }
    // "SOURCE=<path>" for a controller, the port's name for a meter.
    // Header values from the header line alone, without a pass over the records.
    const std::string header(TransferHeaderLine(transfer));
    std::string from = GetKeyValue("COM", header, "^");
    if (from.rfind("SOURCE=", 0) == 0) from = from.substr(7);
    Say(messages, "read " + GetKeyValue("RECORDS", header, "^") + " records from " +
                      Cp1252ToUtf8(from));

    std::vector<std::string> written;
    std::optional<open_data::Document> forStore;  // added last, after every other output
    std::pair<int, int> unreadOfExpected{0, 0};
    if (exporting) {
        open_data::Document document = collector.Build(
            DescribeSource(program.deviceNumber, collector.HistoryPath(), meter ? from : ""));
        document.exportedAtUtcMs = ExportMoment();
        if (!WriteExports(options, document, messages, result, written)) return batch::kExitFailed;
        unreadOfExpected = Unread(document);
        if (!options.storePath.empty()) forStore = std::move(document);
        // The records are freed here: the host import file reuses their memory.
    } else {
        unreadOfExpected = Unread(open_data::Document());
    }

    std::string hostFile;
    if (options.hostFile) {
        const ExportOutcome outcome = ExportTransfer();
        switch (outcome.kind) {
            case ExportOutcome::Kind::Written:
                hostFile = NativePath(outcome.path);
                Say(messages, "wrote the host import file " + hostFile);
                break;
            case ExportOutcome::Kind::NoFolder:
                Say(messages, NoImportFolder(edition));
                return batch::kExitFailed;
            case ExportOutcome::Kind::Refused:
                Say(messages, "the transfer gave no data to export");
                return batch::kExitFailed;
            case ExportOutcome::Kind::WriteFailed:
            default: {
                const std::string folder = NativePath(HostImportFolder(edition));
                Say(messages, "could not write the host import file into " + folder +
                                  (outcome.reason.empty() ? "" : ": " + outcome.reason) +
                                  "; nothing was left there; check that the folder exists and "
                                  "can be written");
                return batch::kExitFailed;
            }
        }
    }

    if (forStore) {
        const auto stored = store_commands::AddImportToStore(options.storePath, *forStore,
                                                             ExportMoment(), VESSILO_PACKAGE_VERSION);
        Say(messages, stored.ok ? stored.message
                                : stored.message + " (the other outputs were written)");
        if (!stored.ok) return batch::kExitFailed;
    }

    // The result lines: a script must never see status 0 without them.
    if (options.jsonPath != "-") {
        if (!hostFile.empty()) std::fprintf(result, "%s\n", hostFile.c_str());
        for (const std::string& path : written) std::fprintf(result, "%s\n", path.c_str());
    }
    if (std::fflush(result) != 0 || std::ferror(result)) {
        Say(messages, std::string("could not print the result on standard output: ") +
                          std::strerror(errno) + "; the files were written");
        return batch::kExitFailed;
    }

    const auto [unread, expected] = unreadOfExpected;
    if (unread > 0) {
        Say(messages, std::to_string(unread) + " of " + std::to_string(expected) + " " +
                          (meter ? "readings" : "records") +
                          " were not read; the others were written (exit status 3)");
        return batch::kExitPartial;
    }
    return batch::kExitWritten;
}

}  // namespace vessilo
