// Which importer reads which device. Every port attempt of a run comes through here.

#include "core/catalogue/device_catalogue.h"
#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/importers/gm550/gm550_import.h"
#include "core/importers/history/history_import.h"

namespace vessilo {

std::function<std::string(int device, int port)>& ImporterOverride() {
    static std::function<std::string(int, int)> importer;
    return importer;
}

bool ImporterUsesPorts(int device) {
    return device != device::kControllerCable && device != device::kControllerFile;
}

std::string CallImporter(int device, int port) {
    if (ImporterOverride()) return ImporterOverride()(device, port);
    switch (device) {
        case 123:
        case 124:
        case 125:
        case 148:
            return ImportSerialMeter(port, 0);  // 0 keeps the record lines
        case device::kControllerCable:
            return ImportHistory(0, "");
        case device::kControllerFile:
            return ImportHistory(0, Program().importFilePath);
        default:
            return "";
    }
}

}  // namespace vessilo
