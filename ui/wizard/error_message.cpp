// The error page's message and icon after a failed or cancelled transfer.

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/text_catalogue.h"
#include "core/frame/connection_instructions.h"
#include "core/frame/program_state.h"
#include "core/text/text_ops.h"
#include "ui/wizard/artwork.h"
#include "ui/wizard/wizard.h"
#include "ui/wizard/wizard_controls.h"

namespace vessilo {

namespace {

constexpr int kExportFailedText = 2502;
constexpr const char* kHostName = "HELVOR";

// Clears the 48 x 48 square at x 435, y 2 of the error page's stored background to white before
// drawing, so an icon with alpha does not mix with the one drawn there before. The whole
// background is then sent to the page's picture control.
void DrawErrorIcon(Artwork icon) {
    Image& background = Wizard().pageBackground[control::kPageError];
    FillRect(background, 435, 2, 48, 48, kWhite);
    DrawWithAlpha(background, LoadArtwork(icon), 435, 2);
    Tk().SetPicture(control::kPageError + control::kBackgroundOffset, background);
}

}  // namespace

std::string BuildErrorMessage(const TransferResult& transfer) {
    ProgramState& program = Program();
    std::string message;
    // A cancel wins over any transfer reason: the message is text 2003 alone, with the cancelled
    // icon.
    const bool cancelled = Wizard().frame.Cancelled();
    if (cancelled) message = GetText(2003);
    DrawErrorIcon(cancelled ? Artwork::CancelledIcon : Artwork::FailedIcon);
    if (!cancelled) {
        const std::string reason = transfer.Reason();
        const std::string name =
            Field(CatalogueRow(program.deviceNumber), catalogue_column::kName, "|");
        // Each text is filled with the device's catalogue name. NOT FOUND gives 2002, plus 2005
        // when field 4 of the importer description reads 1. NO VALID FILE gives 2004, and any
        // other reason gives 2001.
        if (reason == "NOT FOUND") {
            message += GetText(2002, name);
            if (ReadInteger(Field(ImporterDescription(program.deviceNumber), 4, "|")) == 1)
                message += GetText(2005);
        } else if (reason == "NO VALID FILE") {
            message += GetText(2004, name);
        } else {
            message += GetText(2001, name);
        }
    }
    return message;
}

std::string BuildExportErrorMessage(const std::string& hostImportFile) {
    DrawErrorIcon(Artwork::FailedIcon);
    return GetText(kExportFailedText, kHostName, hostImportFile);
}

}  // namespace vessilo
