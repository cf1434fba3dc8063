#include "programs/vessilo-import/batch_import.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <set>

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/device_table.h"
#include "core/catalogue/text_catalogue.h"
#include "core/frame/transfer_run.h"
#include "core/host_import/export_transfer.h"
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
#include "programs/store_commands/store_import.h"
#include "programs/vessilo-import/device_identity.h"
#include "programs/vessilo-import/export_files.h"
#include "programs/vessilo-import/export_moment.h"
#include "programs/vessilo-import/import_folder_problem.h"
#include "programs/vessilo-import/meter_port_problem.h"
#include "programs/vessilo-import/open_data_collector.h"
#include "programs/vessilo-import/output_targets.h"
#include "programs/vessilo-import/preflight.h"
#include "programs/vessilo-import/unread_reason.h"
#include "programs/vessilo-import/zone_database.h"

namespace vessilo {

namespace {

using batch::Options;

// Messages are UTF-8; texts of the program (Windows-1252) are converted where they are
// taken in, paths of this machine never.
void Say(std::FILE* messages, const std::string& utf8) {
    std::fprintf(messages, "vessilo-import: %s\n", utf8.c_str());
    std::fflush(messages);
}

// Why a named history file cannot be imported, before the library sees it; "" when it is
// a non-empty regular file that can be opened.
std::string HistoryFileProblem(const std::string& shown, const std::string& native) {
    struct stat st;
    if (native.empty()) {
        return "the history file " + shown +
               " names a drive that is not there (no link for it in " + PrefixFolder() +
               "/dosdevices); check the drive letter";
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
    const std::string key = std::string(kEditionKeyPrefix) + Cp1252ToUtf8(edition);
    std::FILE* file = std::fopen(registry.c_str(), "rb");
    if (file == nullptr) {
        return "cannot read the registry file " + registry + " (" + std::strerror(errno) +
               "; prefix " + prefix +
               ", from VESSILO_PREFIX or ~/.vessilo): it must name the "
               "import folder as value \"importdir\" of " +
               key + "; nothing was imported";
    }
    std::fclose(file);
    return "the registry file " + registry + " names no import folder for the host edition " +
           Cp1252ToUtf8(edition) + " (value \"importdir\" of " + key +
           "); add it there; nothing was imported";
}

// Why the history file of a failed controller transfer could not be read.
std::string ReadFailure(const std::string& shown, const TransferResult& transfer) {
    const std::string detail = transfer.Detail();  // not read a second time
    const std::string library = NativeLibraryName(kHistoryLibraryName);
    if (detail == "NODLL") {
        return "the history parser library (" + library +
               ") could not be loaded: " + LastLibraryLoadError() + "; reinstall the program";
    }
    if (detail == "UNKNOWN FILE") {
        return "the history parser library (" + library +
               ") lacks SpecifyInputFile; reinstall the program";
    }
    return "the history file " + shown +
           " is not a controller history file (the history parser refused it); copy the .hxf "
           "file from the controller again";
}

open_data::Source DescribeSource(int device, const TransferResult& transfer,
                                 const std::string& portName) {
    const std::string& historyPath = transfer.historyPath;
    open_data::Source source;
    const bool meter = IsMeterDevice(device);
    source.kind = meter ? "blood-glucose-meter" : "insulin-pump-controller";
    source.deviceNumber = device;
    source.model = Cp1252ToUtf8(meter ? gm550::MeterName(device) : HistoryDeviceName(device));
    const std::string serial = Cp1252ToUtf8(transfer.serialNumber);
    if (!serial.empty()) source.serialNumber = serial;
    // Stable across imports: the cable and the file of one controller give one id.
    std::string id = Cp1252ToUtf8(meter ? gm550::MeterName(device)
                                        : HistoryDeviceName(device::kControllerCable));
    if (!serial.empty()) id += " " + serial;
    source.deviceId = batch::DeviceIdOf(id);
    if (!historyPath.empty()) source.file = Cp1252ToUtf8(historyPath);
    if (!portName.empty()) source.port = Cp1252ToUtf8(portName);
    return source;
}

// How many of how many records could not be read (damaged, a stop of the library, a lost
// meter reading); {0, 0} when all were. A record read with a problem in its data (a reading
// stored without a value) was read: it is listed among the export's problems, not here, and
// the status does not depend on which outputs were asked for.
std::pair<int, int> Unread(const TransferResult& transfer) {
    if (transfer.unreadRecords > 0) return {transfer.unreadRecords, transfer.expectedRecords};
    return {0, 0};
}

// Progress goes to the messages: each text once (the transfer run may repeat a search for
// every port it tries), and the reading counts only every tenth.
class MessagesFrame final : public RunFrame {
  public:
    explicit MessagesFrame(std::FILE* messages) : messages_(messages) {}
    void Progress(int position, int maximum, int hide) override {
        if (hide != 0) return;
        if (maximum > 0 || (position == 0 && maximum == 0)) {
            maximum_ = maximum;
            lastTenth_ = -1;
        }
        position_ = position;
    }
    void Status(const std::string& text) override {
        if (maximum_ > 0) {
            const int tenth = static_cast<int>(10LL * position_ / maximum_);
            if (tenth == lastTenth_) return;
            lastTenth_ = tenth;
        }
        if (!said_.insert(text).second) return;
        Say(messages_, Cp1252ToUtf8(text));
    }

  private:
    std::FILE* messages_;
    int maximum_ = 0, position_ = 0, lastTenth_ = -1;
    std::set<std::string> said_;
};

// The exports, before the host import file: when they fail the host gets nothing either,
// so a second run does not hand it the same data twice. The files are put in place only
// after the host import file (`files`.Place).
bool WriteExports(const Options& options, const std::string& edition,
                  const std::string& settingsPath, open_data::Document& document,
                  batch::StagedFiles& files, std::FILE* messages,
                  std::vector<std::string>& written) {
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
    if (!options.csvFolder.empty() && files.Folder(options.csvFolder).empty()) {
        open_data::WriteCsvFiles(document, [&](const char* name) -> open_data::TextOutput& {
            return files.Open(options.csvFolder + "/" + name);
        });
    }
    if (files.Failure().empty() && !options.jsonPath.empty()) {
        open_data::WriteJson(document, files.Open(options.jsonPath));
    }
    if (files.Failure().empty() && !options.reportPath.empty()) {
        const report::ReportOptions report =
            report::ChooseReportOptions({options.language, options.reportUnits, options.reportDays,
                                         options.reportFrom, options.reportTo},
                                        edition, settingsPath);
        files.Stage(options.reportPath, report::RenderReport(document, report));
    }
    if (const std::string failure = files.Finish(); !failure.empty()) {
        // A reader of standard output that went away ends the run without a word.
        if (!files.ReaderClosed()) {
            Say(messages, "could not write the export: " + failure + "; nothing was written");
        }
        return false;
    }
    if (!options.csvFolder.empty()) written.push_back(options.csvFolder);
    if (!options.jsonPath.empty() && options.jsonPath != "-") written.push_back(options.jsonPath);
    if (!options.reportPath.empty()) written.push_back(options.reportPath);
    return true;
}

}  // namespace

namespace {

// Why the run cannot start (the named history file, the host's import folder); "" when it can.
std::string ProblemBeforeTransfer(const Options& options, const std::string& edition,
                                  const std::string& historyPath) {
    if (!options.historyFile.empty()) {
        const std::string problem =
            HistoryFileProblem(options.historyFile, NativePath(historyPath));
        if (!problem.empty()) return problem;
    }
    if (!options.hostFile) return "";
    if (HostImportFolder(edition).empty()) return NoImportFolder(edition);
    return batch::ImportFolderProblem(edition);
}

// Why a transfer that read nothing failed, in the user's terms.
std::string TransferFailure(const Options& options, const TransferResult& transfer, int device) {
    const bool meter = IsMeterDevice(device);
    if (transfer.status == TransferStatus::kNotFound) {
        return meter ? batch::NoMeterMessage(options.port)
                     : "no controller history file (*.hxf) in the root of the drives "
                       "A: to Z:; connect the controller or name the file";
    }
    if (transfer.status == TransferStatus::kCancelled) return "the transfer was cancelled";
    if (transfer.Reason() == "ERROR" && !meter) {
        const std::string shown =
            options.historyFile.empty() ? Cp1252ToUtf8(transfer.historyPath) : options.historyFile;
        return "transfer failed: " + ReadFailure(shown, transfer);
    }
    if (transfer.Reason() == "ERROR") {
        return "transfer failed: the meter stopped answering; check the cable and try again";
    }
    return "transfer failed: no importer answered for device " + std::to_string(device);
}

// Writes the host import file; its path in `hostFile`. An exit status when it failed.
std::optional<int> WriteHostFile(const Options& options, const std::string& edition,
                                 const TransferResult& transfer, RunFrame& frame, bool exporting,
                                 std::FILE* messages, std::string& hostFile) {
    const ExportOutcome outcome =
        ExportTransfer(transfer, {edition, options.fileNumber, ""}, frame);
    switch (outcome.kind) {
        case ExportOutcome::Kind::Written:
            hostFile = NativePath(outcome.path);
            Say(messages, "wrote the host import file " + hostFile);
            return std::nullopt;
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
                              "; nothing was left there" +
                              (exporting ? ", and no export was put in place" : "") +
                              "; check that the folder exists and can be written");
            return batch::kExitFailed;
        }
    }
}

// The result lines (a script must never see status 0 without them), then the status.
int FinishRun(const Options& options, const std::string& hostFile,
              const std::vector<std::string>& written, std::pair<int, int> unreadOfExpected,
              const std::string& unreadReason, bool meter, std::FILE* messages, std::FILE* result) {
    if (!batch::WritesStandardOutput(options)) {
        if (!hostFile.empty()) std::fprintf(result, "%s\n", hostFile.c_str());
        for (const std::string& path : written) std::fprintf(result, "%s\n", path.c_str());
    }
    if (std::fflush(result) != 0 || std::ferror(result)) {
        // A reader that went away took what it wanted: everything else was written.
        if (errno != EPIPE) {
            Say(messages, std::string("could not print the result on standard output: ") +
                              std::strerror(errno) + "; the files were written (exit status 4)");
            return batch::kExitWrittenInPart;
        }
    }
    const auto [unread, expected] = unreadOfExpected;
    if (unread > 0) {
        Say(messages, std::to_string(unread) + " of " + std::to_string(expected) + " " +
                          (meter ? "readings" : "records") + " were not read" + unreadReason +
                          "; the others were written (exit status 3)");
        return batch::kExitPartial;
    }
    return batch::kExitWritten;
}

}  // namespace

namespace {

// The header's COM value: "SOURCE=<path>" for a controller, the port's name for a meter,
// read from the header line alone, without a pass over the records; says what was read.
std::string SayWhatWasRead(const TransferResult& transfer, std::FILE* messages) {
    const std::string header(TransferHeaderLine(transfer.block));
    std::string from = GetKeyValue("COM", header, "^");
    if (from.rfind("SOURCE=", 0) == 0) from = from.substr(7);
    Say(messages,
        "read " + GetKeyValue("RECORDS", header, "^") + " records from " + Cp1252ToUtf8(from));
    return from;
}

// Adds the import to the store, the last of the outputs; the exit status when it could not.
std::optional<int> AddToStore(const Options& options, const open_data::Document& document,
                              bool wroteAny, std::FILE* messages) {
    const auto stored = store_commands::AddImportToStore(
        options.storePath, document, batch::ExportMoment(), VESSILO_PACKAGE_VERSION);
    if (!stored.ok) {
        // Status 1 promises that nothing was written: the other outputs may have been.
        Say(messages,
            stored.message + (wroteAny ? "; the other outputs were written (exit status 4)"
                                       : "; nothing was written"));
        return wroteAny ? batch::kExitWrittenInPart : batch::kExitFailed;
    }
    Say(messages, stored.message);
    return std::nullopt;
}

}  // namespace

int RunBatchImport(const Options& options, std::FILE* messages, std::FILE* result) {
    const std::string edition = Utf8To1252(options.edition);
    const std::string historyPath =
        options.historyFileAnsi.empty() ? Utf8To1252(options.historyFile) : options.historyFileAnsi;
    const int device = options.device.value_or(
        options.historyFile.empty() ? device::kControllerCable : device::kControllerFile);
    const std::string settingsPath = SettingsFilePath();
    if (const std::string problem = ProblemBeforeTransfer(options, edition, historyPath);
        !problem.empty()) {
        Say(messages, problem);
        return batch::kExitFailed;
    }

    MessagesFrame frame(messages);
    // The open-data model is built only for an export or a report that asks for it.
    const bool exporting = !options.jsonPath.empty() || !options.csvFolder.empty() ||
                           !options.reportPath.empty() || !options.storePath.empty();
    batch::OpenDataCollector collector(device, exporting);
    ImportSession session(frame);
    session.device = device;
    session.historyPath = historyPath;
    session.onlyPort = options.port;
    session.settingsPath = settingsPath;
    session.records = &collector;
    const TransferResult transfer = RunTransfer(session);
    const bool meter = IsMeterDevice(device);
    if (!transfer.Read()) {
        Say(messages, TransferFailure(options, transfer, device));
        return batch::kExitFailed;
    }
    if (const std::string clash = batch::CheckFoundInput(options, transfer.historyPath);
        !clash.empty()) {
        Say(messages, clash);
        return batch::kExitUsage;
    }
    const std::string from = SayWhatWasRead(transfer, messages);

    std::vector<std::string> written;
    std::optional<open_data::Document> forStore;  // added last, after every other output
    const std::pair<int, int> unreadOfExpected = Unread(transfer);
    std::string unreadReason;
    batch::StagedFiles files;
    if (exporting) {
        open_data::Document document =
            collector.Build(DescribeSource(device, transfer, meter ? from : ""));
        document.exportedAtUtcMs = batch::ExportMoment();
        if (!WriteExports(options, edition, settingsPath, document, files, messages, written)) {
            return batch::kExitFailed;
        }
        unreadReason = batch::UnreadReason(document);
        if (!options.storePath.empty()) forStore = std::move(document);
        // The records are freed here: the host import file reuses their memory.
    }

    std::string hostFile;
    if (options.hostFile) {
        if (const auto failed =
                WriteHostFile(options, edition, transfer, frame, exporting, messages, hostFile)) {
            return *failed;
        }
    }
    if (const std::string failure = files.Place(); !failure.empty()) {
        Say(messages, batch::PartlyWritten(options, hostFile, files.Placed(), failure));
        return batch::kExitWrittenInPart;
    }
    if (forStore) {
        const bool wroteAny = !hostFile.empty() || !written.empty() || options.jsonPath == "-";
        if (const auto failed = AddToStore(options, *forStore, wroteAny, messages)) return *failed;
    }
    return FinishRun(options, hostFile, written, unreadOfExpected, unreadReason, meter, messages,
                     result);
}

}  // namespace vessilo
