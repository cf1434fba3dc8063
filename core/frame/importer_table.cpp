// Which importer reads which device. Every port attempt of a run comes through here.

#include "core/catalogue/device_table.h"
#include "core/frame/transfer_run.h"
#include "core/importers/gm550/gm550_import.h"
#include "core/importers/history/history_import.h"

namespace vessilo {

bool ImporterUsesPorts(int device) {
    // A device without an importer still has its ports tried: nothing answers on them.
    const DeviceEntry* entry = FindDevice(device);
    return entry == nullptr || entry->usesPorts;
}

std::string CallImporter(ImportSession& session, int port) {
    // A meter asked for on one port is not looked for on the others.
    if (ImporterUsesPorts(session.device) && session.onlyPort && port != *session.onlyPort) {
        return "NOT FOUND";
    }
    if (session.importer) return session.importer(session, port);
    const DeviceEntry* entry = FindDevice(session.device);
    if (entry == nullptr) return "";
    switch (entry->importer) {
        case DeviceImporter::kSerialMeter:
            return ImportSerialMeter(session, port, 0);  // 0 keeps the record lines
        case DeviceImporter::kHistoryOnDrive:
            return ImportHistory(session, "");
        case DeviceImporter::kHistoryFile:
            return ImportHistory(session, session.historyPath);
    }
    return "";
}

}  // namespace vessilo
