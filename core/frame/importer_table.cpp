// Which importer reads which device. Every port attempt of a run comes through here.

#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"

namespace vessilo {

std::string CallImporter(int device, int port) {
    (void)port;
    switch (device) {
        default:
            return "";
    }
}

}  // namespace vessilo
