#include "core/catalogue/device_catalogue.h"

#include "core/catalogue/device_table.h"
#include "core/frame/program_state.h"
#include "core/text/text_ops.h"
#include "core/text/text_walker.h"

namespace vessilo {

void BuildCatalogue() {
    std::string rows;
    for (int number : {device::kMeter, device::kControllerCable, device::kControllerFile}) {
        rows += FindDevice(number)->catalogueRow;
        rows += '\r';
    }
    Program().deviceList = ReplaceAll(rows, "[MANUFACTURER]", "");
}

const std::string& CatalogueText() {
    return Program().deviceList;
}

std::string CatalogueRow(int device) {
    for (std::string_view row : SplitTerminated(CatalogueText(), '\r')) {
        if (ReadInteger(Field(row, catalogue_column::kDevice, "|")) == device) {
            return std::string(row);
        }
    }
    return {};
}

std::string CatalogueFileFilter(std::string_view row) {
    return ReplaceAll(Field(row, catalogue_column::kFileFilter, "|"), "^", "|");
}

int MeterInformation(int /*device*/) {
    return 0;
}

}  // namespace vessilo
