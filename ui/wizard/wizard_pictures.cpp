// The device pictures: the side image with the device drawn over it, and the small device
// picture of the import page.

#include "core/catalogue/meter_picture.h"
#include "core/frame/program_state.h"
#include "core/text/text_ops.h"
#include "platform/files.h"
#include "ui/wizard/artwork.h"
#include "ui/wizard/wizard.h"
#include "ui/wizard/wizard_controls.h"

namespace vessilo {

namespace {

// The built-in picture of the device, else "graphics\<device>.bmp" of the current folder.
Image DeviceImage(int device) {
    Toolkit& tk = Tk();
    if (const PictureBytes png = MeterPicture(device)) {
        Image image = tk.DecodePng(png.data, png.size);
        image.name = "device_" + IntegerText(device);
        return image;
    }
    const std::string file = "graphics\\" + IntegerText(device) + ".bmp";
    if (FileSize(file) > 0) return tk.LoadBmpFile(NativePath(file));
    return {};
}

}  // namespace

void RefreshPictures(const std::string& page) {
    WizardState& wizard = Wizard();
    if (wizard.repaintGuard) return;
    wizard.repaintGuard = 1;
    Toolkit& tk = Tk();
    if (page == "" || page == " ") {
        // nothing to draw before the first page
    } else if (page == "SELECTMETER") {
        tk.SetPicture(control::kSideImage, LoadArtwork(Artwork::SideImage));
    } else {
        const Image device = DeviceImage(Program().deviceNumber);
        Image side = LoadArtwork(Artwork::SideImage);
        if (!device.Empty()) {
            tk.SetPicture(control::kDevicePicture, Scaled(device, 50, 50));
            DrawWithAlpha(side, device, 0, 30);
            side.name += "+" + device.name;
        } else {
            tk.SetPicture(control::kDevicePicture, LoadArtwork(Artwork::DeviceGroup));
        }
        tk.SetPicture(control::kSideImage, side);
    }
    wizard.repaintGuard = 0;
}

}  // namespace vessilo
