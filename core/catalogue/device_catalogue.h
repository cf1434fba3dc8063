#pragma once
// The fixed list of devices the program imports from: one text of CR-terminated rows, each
// "name|device number|data kinds|categories|info flag|manufacturer|file filter".

#include <string>
#include <string_view>

namespace vessilo {

// Device numbers and the importers they lead to.
namespace device {
inline constexpr int kMeter = 148;            // serial meter import (also 123, 124, 125)
inline constexpr int kControllerCable = 157;  // controller history over the cable
inline constexpr int kControllerFile = 1000;  // controller history from a file
}  // namespace device

// Category words of column 4 in the order the wizard lists the groups.
inline constexpr std::string_view kCategoryWords = "BG|BP|IP|OTHER|FILE";

// Column numbers of a catalogue row.
namespace catalogue_column {
inline constexpr int kName = 1;
inline constexpr int kDevice = 2;
inline constexpr int kData = 3;
inline constexpr int kCategory = 4;
inline constexpr int kInfoFlag = 5;
inline constexpr int kManufacturer = 6;
inline constexpr int kFileFilter = 7;
}  // namespace catalogue_column

// Sets the catalogue text to the rows of the device table's listed devices, column 6 empty.
void BuildCatalogue();

// The whole catalogue text (empty before BuildCatalogue).
const std::string& CatalogueText();

// The first row whose column 2 read with ReadInteger equals `device`, "" when none.
std::string CatalogueRow(int device);
// The same in a catalogue text of CR-terminated rows.
std::string CatalogueRowIn(std::string_view catalogue, int device);

// The open-file dialog filter of a row: column 7 with every "^" replaced by "|"
// ("HXF (*.hxf)|*.hxf"); "" when the row has none.
std::string CatalogueFileFilter(std::string_view row);

// The device-information action: nothing to show for any device of this catalogue.
int MeterInformation(int device);

}  // namespace vessilo
