#include "core/frame/transfer_run.h"

#include "core/format/date.h"
#include "core/frame/program_state.h"
#include "core/settings/settings_file.h"
#include "core/text/text_ops.h"

namespace vessilo {

namespace {

constexpr int kLastPort = 256;

int SavedPort(int device) {
    OpenSettings(Program().settingsPath);
    SelectGroup(IntegerText(device));
    const int port = static_cast<int>(ReadInteger(ReadSetting("COM", "")));
    CloseSettings();
    return port;
}

void SavePort(int device, int port) {
    OpenSettings(Program().settingsPath);
    SelectGroup(IntegerText(device));
    WriteSetting("COM", IntegerText(port));
    CloseSettings();
}

bool Succeeded(const std::string& answer) {
    return Field(answer, 1, "|") == kTransferOk;
}

std::string& FailedAnswer() {
    static std::string answer;
    return answer;
}

}  // namespace

const std::string& LastFailedAnswer() {
    return FailedAnswer();
}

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

const std::string& RecordTemplate() {
    static const std::string text =
        "[NO]|[DATE]|[TIME]|[DATA1]|[DATA2]|[DATA3]|[DATATYPE]|[EVENT]|[EVENTS]|[DESC]|[COMMENT]|"
        "[FLAGS]|[USER]|[TEMP]|[UNIT]|[PARSEINFO]";
    return text;
}

std::string CompleteTransferAnswer(const std::string& answer) {
    std::string text = ReplaceAll(answer, "[TIMEOFIMPORT]", FormatDate("%dd%mm%yyyy%hh%ii", Now()));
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
                                           "[EEVERSION]"};
    for (const char* placeholder : kEmptied) text = ReplaceAll(text, placeholder, "");
    text = ReplaceAll(text, "^^", "^");
    text = std::string(kImportFormatLine) + kLineEnd + text;
    return ReplaceAll(text, "[CONTAINEDDATA]", "");
}

std::string RunTransfer(int device, int progressBar, int statusLine) {
    ProgramState& program = Program();
    program.transferResult.clear();
    program.serialNumber.clear();
    program.cancel = 0;
    program.selectedUsers.clear();
    program.progressBar = progressBar;
    program.statusLine = statusLine;
    program.runDevice = device;
    program.unreadRecords = 0;
    program.expectedRecords = 0;
    program.headerTemplate = HeaderTemplate();
    program.recordTemplate = RecordTemplate();

    FailedAnswer().clear();
    const int savedPort = SavedPort(device);
    const bool usesPorts = ImporterUsesPorts(device);
    SetProgress(0, 0, 1);

    std::string answer;
    bool succeeded = false;
    bool savedPortTried = false;
    bool fullScanDone = false;
    while (!succeeded && program.cancel == 0 && !fullScanDone) {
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
            RepaintWindow();
            DispatchOnce();
            answer = CallImporter(device, port);
            if (Succeeded(answer)) {
                succeeded = true;
                SavePort(device, port);
            }
            DispatchOnce();
            if (succeeded || program.cancel != 0) break;
        }
        DispatchOnce();
    }

    SetProgress(0, 0, -1);
    WaitDispatching(1);

    if (!Succeeded(answer)) FailedAnswer() = answer;
    program.transferResult =
        Succeeded(answer) ? CompleteTransferAnswer(answer) : "ERROR|" + Field(answer, 1, "|");
    SetProgress(0, 0, -1);
    return program.transferResult;
}

}  // namespace vessilo
