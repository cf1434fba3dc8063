#include "core/host_import/export_transfer.h"

#include <algorithm>
#include <cstdint>

#include "core/catalogue/device_table.h"
#include "core/catalogue/text_catalogue.h"
#include "core/format/date.h"
#include "core/host_import/host_import_text.h"
#include "core/text/text_ops.h"
#include "platform/files.h"
#include "platform/registry.h"

namespace vessilo {

namespace {
constexpr int kExportText = 2501;
constexpr const char* kHostName = "HELVOR";
// Seconds after the transfer's moment whose names may be taken: an hour.
constexpr int kNamesTried = 3600;
}  // namespace

std::string HostImportFolder(const std::string& editionKey) {
    const std::string key = std::string(kEditionKeyPrefix) + editionKey;
    std::string folder = ReadRegistryText(RegistryRoot::CurrentUser, key, "importdir");
    if (folder.empty()) folder = ReadRegistryText(RegistryRoot::LocalMachine, key, "importdir");
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder;
}

std::string HostImportFileName(const std::string& folder, int fileNumber, int moment) {
    return folder + FormatDate("%dd%mm%yyyy%hh%ii%ss", moment) + "." +
           PadLeft(IntegerText(fileNumber), 5, "0");
}

ExportOutcome ExportTransfer(const TransferResult& transfer, const HostFileRequest& request,
                             RunFrame& frame) {
    ExportOutcome outcome;
    const std::string folder = HostImportFolder(request.editionKey);
    if (folder.empty()) {
        frame.Status(GetText(kExportText, kHostName));
        outcome.kind = ExportOutcome::Kind::NoFolder;
        return outcome;
    }
    const DateValue moment = Now();
    const int fileNumber = request.fileNumber;
    auto nameFor = [&](int later) {
        const int64_t second = std::min<int64_t>(int64_t{moment} + later, INT32_MAX);
        return HostImportFileName(folder, fileNumber, static_cast<DateValue>(second));
    };
    outcome.path = nameFor(0);
    std::string text;
    // A failed transfer ("ERROR|...") is no transfer block: refused like an empty one.
    if (!transfer.Read() ||
        !BuildHostImportText(transfer.block, transfer.records, request.selectedUsers, moment, text,
                             &frame)) {
        outcome.kind = ExportOutcome::Kind::Refused;
        return outcome;
    }
    // A file of that name may still wait for the host: it is never replaced, the transfer
    // takes the next free second instead, which the host's naming rule still accepts.
    std::string placed;
    switch (PlaceNewFile(folder, text, nameFor, kNamesTried, placed, outcome.reason)) {
        case NewFileResult::Placed:
            outcome.kind = ExportOutcome::Kind::Written;
            outcome.path = placed;
            break;
        case NewFileResult::AllTaken:
        case NewFileResult::Failed:
            outcome.kind = ExportOutcome::Kind::WriteFailed;
            break;
    }
    return outcome;
}

}  // namespace vessilo
