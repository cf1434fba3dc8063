// Which importer reads which device. Every port attempt of a run comes through here.

#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"

namespace vessilo {

std::function<std::string(int device, int port)>& ImporterOverride() {
    static std::function<std::string(int, int)> importer;
    return importer;
}

std::string CallImporter(int device, int port) {
    if (ImporterOverride()) return ImporterOverride()(device, port);
    (void)port;
    switch (device) {
        default:
            return "";
    }
}

}  // namespace vessilo
