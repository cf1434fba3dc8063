/*
 * Keeps the device catalogue as one string, which BuildCatalogue fills with the device table's
 * rows for three device numbers, each ended by CR and with "[MANUFACTURER]" removed. Lookups split
 * that text on CR and compare column 2, read as an integer, so BuildCatalogue must run before them
 * or they find nothing.
 */
#include "core/catalogue/device_catalogue.h"

#include "core/catalogue/device_table.h"
#include "core/text/text_ops.h"
#include "core/text/text_walker.h"

namespace vessilo {

namespace {
// Built once at start-up and read for the program's whole run.
std::string& Catalogue() {
    static std::string text;
    return text;
}
}  // namespace

void BuildCatalogue() {
    std::string rows;
    // The rows keep this order in the text.
    for (int number : {device::kMeter, device::kControllerCable, device::kControllerFile}) {
        rows += FindDevice(number)->catalogueRow;
        rows += '\r';
    }
    Catalogue() = ReplaceAll(rows, "[MANUFACTURER]", "");
}

const std::string& CatalogueText() {
    return Catalogue();
}

std::string CatalogueRow(int device) {
    return CatalogueRowIn(CatalogueText(), device);
}

std::string CatalogueRowIn(std::string_view catalogue, int device) {
    // The first matching row wins, so a duplicated device number returns its earlier row.
    for (std::string_view row : SplitTerminated(catalogue, '\r')) {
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
