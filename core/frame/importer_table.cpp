// Which importer reads which device. Every port attempt of a run comes through here.

#include "core/catalogue/device_catalogue.h"
#include "core/frame/transfer_run.h"
#include "core/importers/gm550/gm550_import.h"
#include "core/importers/history/history_import.h"

namespace vessilo {

bool ImporterUsesPorts(int device) {
    return device != device::kControllerCable && device != device::kControllerFile;
}

std::string CallImporter(ImportSession& session, int port) {
    // A meter asked for on one port is not looked for on the others.
    if (ImporterUsesPorts(session.device) && session.onlyPort && port != *session.onlyPort) {
        return "NOT FOUND";
    }
    if (session.importer) return session.importer(session, port);
    switch (session.device) {
        case 123:
        case 124:
        case 125:
        case 148:
            return ImportSerialMeter(session, port, 0);  // 0 keeps the record lines
        case device::kControllerCable:
            return ImportHistory(session, "");
        case device::kControllerFile:
            return ImportHistory(session, session.historyPath);
        default:
            return "";
    }
}

}  // namespace vessilo
