/*
 * Runs one transfer from start to result. RunTransfer resets the session, puts the header template
 * into it for the importers, and reads the device's saved port from the settings file. It tries
 * that port first, then ports 1 to 256, calling CallImporter for each attempt until the answer's
 * first field is kTransferOk or the user cancels. The answering port is saved for the next run. On
 * success, CompleteTransferAnswer stamps and cleans the header line and puts the format line in
 * front.
 */
#include "core/frame/transfer_run.h"

#include <algorithm>
#include <utility>

#include "core/format/date.h"
#include "core/frame/program_state.h"  // kLineEnd
#include "core/settings/settings_file.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"

namespace vessilo {

namespace {

constexpr int kLastPort = 256;

// Group is the device number, key "COM"; without a settings path the result is 0, which
// RunTransfer treats as no saved port.
int SavedPort(const std::string& settingsPath, int device) {
    if (settingsPath.empty()) return 0;
    OpenSettings(settingsPath);
    SelectGroup(IntegerText(device));
    const int port = static_cast<int>(ReadInteger(ReadSetting("COM", "")));
    CloseSettings();
    return port;
}

// Called only for the port whose answer succeeded, so the next run tries that port first.
void SavePort(const std::string& settingsPath, int device, int port) {
    if (settingsPath.empty()) return;
    OpenSettings(settingsPath);
    SelectGroup(IntegerText(device));
    WriteSetting("COM", IntegerText(port));
    CloseSettings();
}

// Compares only the text before the first "|", so anything after it is ignored.
bool Succeeded(const std::string& answer) {
    return Field(answer, 1, "|") == kTransferOk;
}

// Every other answer, including "" for a device without importer, counts as a plain failure.
TransferStatus FailedStatus(const std::string& answer) {
    if (answer == "NOT FOUND") return TransferStatus::kNotFound;
    if (answer == "CANCELLED") return TransferStatus::kCancelled;
    return TransferStatus::kFailed;
}

}  // namespace

// Built once, on first use, and shared by every run.
const std::string& HeaderTemplate() {
    static const std::string text =
        std::string(
            "TRANSFER OK|TIMEOFIMPORT=[TIMEOFIMPORT]^METERNAME=[METERNAME]^METERTYPE=[METERTYPE]") +
        "^METERID=[METERID]^RECORDS=[RECORDS]^METER_DATETIME=[METER_DATETIME]^METER_TIMEDIFFTOPC=["
        "METER_TIMEDIFFTOPC]" +
        "^USERS=[USERS]^NBG=[NBG]^NBP=[NBP]^NIG=[NIG]^NBU=[NBU]^NSP=[NSP]^NMED=[NMED]^NIPB=[NIPB]^"
        "NIPBSL=[NIPBSL]^NKETONES=[NKETONES]" +
        "^NSTEPS=[NSTEPS]^NWEIGHT=[NWEIGHT]^NCONFIG=[NCONFIG]" +
        "^COM=[COM]^CONTAINEDDATA=[CONTAINEDDATA]^METERBGUNIT=[METERBGUNIT]^SWVERSION=[SWVERSION]^"
        "EEVERSION=[EEVERSION]" +
        "\rBEGIN DATA";
    return text;
}

// Returns the text after the first CR up to the next CR, or to the end when there is none; without
// any CR it is empty.
std::string_view TransferHeaderLine(std::string_view transfer) {
    const size_t start = transfer.find('\r');
    if (start == std::string_view::npos) return {};
    const size_t end = transfer.find('\r', start + 1);
    return transfer.substr(
        start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
}

// The header ends at the first CR, or the whole answer is header when it has none.
std::string CompleteTransferAnswer(const std::string& answer) {
    // The header placeholders live in the answer's first line only; a pass over the whole
    // result per placeholder would cost one copy of every record each.
    const size_t headerEnd = std::min(answer.find('\r'), answer.size());
    // Time of import as day, month, year, hour, minute.
    std::string header = ReplaceAll(std::string_view(answer).substr(0, headerEnd), "[TIMEOFIMPORT]",
                                    FormatDate("%dd%mm%yyyy%hh%ii", Now()));
    // METERNAME, METERTYPE, RECORDS and COM are absent here, so those keep whatever the importer
    // put in.
    static const char* const kEmptied[] = {"[METERBGUNIT]",
                                           "[METER_DATETIME]",
                                           "[METER_TIMEDIFFTOPC]",
                                           "[METERID]",
                                           "[USERS]",
                                           "[NBG]",
                                           "[NBP]",
                                           "[NIG]",
                                           "[NBU]",
                                           "[NSP]",
                                           "[NMED]",
                                           "[NIPB]",
                                           "[NKETONES]",
                                           "[NIPBSL]",
                                           "[NSTEPS]",
                                           "[NWEIGHT]",
                                           "[NCONFIG]",
                                           "[SWVERSION]",
                                           "[EEVERSION]",
                                           "[CONTAINEDDATA]"};
    for (const char* placeholder : kEmptied) FillPlaceholder(header, placeholder, "");

    std::string text;
    // Two bytes for the CR LF after the format line.
    text.reserve(kImportFormatLine.size() + 2 + answer.size());
    text += kImportFormatLine;
    text += kLineEnd;
    text += header;
    // Everything from the first CR on, records included, is copied unchanged.
    text.append(answer, headerEnd, std::string::npos);
    // A doubled "^" is reduced everywhere, records included.
    if (text.find("^^") != std::string::npos) text = ReplaceAll(text, "^^", "^");
    return text;
}

// Clearing these first keeps a previous run's serial number, history path and counts out of this
// result.
TransferResult RunTransfer(ImportSession& session) {
    RunFrame& frame = session.frame;
    session.serialNumber.clear();
    session.historyRead.clear();
    session.frame.ClearCancel();
    session.unreadRecords = 0;
    session.expectedRecords = 0;
    session.headerTemplate = HeaderTemplate();

    const int device = session.device;
    const int savedPort = SavedPort(session.settingsPath, device);
    const bool usesPorts = ImporterUsesPorts(device);
    frame.Progress(0, 0, 1);

    std::string answer;
    bool succeeded = false;
    bool savedPortTried = false;
    bool fullScanDone = false;
    // At most two passes: the saved port alone, then the full scan. With saved port 5, the ports
    // tried are 5, then 1 to 256, so 5 is tried again. An importer without ports makes one
    // attempt: at the saved port, or else at port 1.
    while (!succeeded && !frame.Cancelled() && !fullScanDone) {
        int first = 1, last = kLastPort;
        if (savedPort != 0 && !savedPortTried) {
            first = last = savedPort;
            savedPortTried = true;
            // Without a port the saved one is as good as any: its failure ends the run.
            if (!usesPorts) fullScanDone = true;
        } else {
            fullScanDone = true;
            if (!usesPorts) last = first;
        }
        for (int port = first; port <= last; ++port) {
            // Repainting and dispatching before each attempt keeps the window live and lets a
            // cancel be noticed between ports.
            frame.Repaint();
            frame.DispatchOnce();
            // Each attempt starts with empty records, so records from a failed port never reach
            // the result.
            session.importRecords = ImportRecords();
            answer = CallImporter(session, port);
            if (Succeeded(answer)) {
                succeeded = true;
                SavePort(session.settingsPath, device, port);
            }
            frame.DispatchOnce();
            if (succeeded || frame.Cancelled()) break;
        }
        frame.DispatchOnce();
    }

    frame.Progress(0, 0, -1);
    frame.WaitDispatching(1);

    TransferResult result;
    // Only the last attempt's answer decides the status.
    if (Succeeded(answer)) {
        result.status = TransferStatus::kRead;
        result.block = CompleteTransferAnswer(answer);
        result.records = std::move(session.importRecords);
    } else {
        result.status = FailedStatus(answer);
        // The raw answer, for example "NOT FOUND" or "CANCELLED", stays available to the caller.
        result.failure = std::move(answer);
    }
    result.serialNumber = session.serialNumber;
    result.historyPath = session.historyRead;
    result.unreadRecords = session.unreadRecords;
    result.expectedRecords = session.expectedRecords;
    // The session's records are emptied again, whatever happened to the moved-from object.
    session.importRecords = ImportRecords();
    frame.Progress(0, 0, -1);
    return result;
}

}  // namespace vessilo
