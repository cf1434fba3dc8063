/*
 * Maps each built-in picture to the name of its embedded file and decodes it through the current
 * toolkit the first time it is asked for. The result is kept under the pair of toolkit address and
 * picture, so later calls with the same toolkit are served from the map. RegisterDevicePictures
 * passes the raw embedded bytes of the meter and controller-cable pictures to the catalogue
 * without decoding them.
 */
#include "ui/wizard/artwork.h"

#include <map>
#include <string>

#include "assets/embedded_artwork.h"
#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/meter_picture.h"
#include "ui/wizard/wizard.h"

namespace vessilo {

namespace {
// The one name serves twice: it is the embedded file that is loaded, and it becomes the decoded
// image's name.
const char* FileName(Artwork which) {
    switch (which) {
        case Artwork::SideImage:
            return "side_image";
        case Artwork::PcCable:
            return "pc_cable";
        case Artwork::DeviceGroup:
            return "device_group";
        case Artwork::ErrorPicture:
            return "error_picture";
        case Artwork::CancelledIcon:
            return "icon_cancelled";
        case Artwork::FailedIcon:
            return "icon_failed";
        case Artwork::SuccessIcon:
            return "icon_success";
    }
    return "";
}
}  // namespace

Image LoadArtwork(Artwork which) {
    // Decoded per toolkit: a test may install a new one, which decodes afresh.
    static std::map<std::pair<Toolkit*, int>, Image> cache;
    const auto key = std::make_pair(&Tk(), static_cast<int>(which));
    auto it = cache.find(key);
    // A picture that decodes to nothing is stored as well, so the same toolkit does not try to
    // decode it again.
    if (it == cache.end()) {
        const EmbeddedFile file = EmbeddedArtwork(FileName(which));
        Image image = Tk().DecodePng(file.data, file.size);
        image.name = FileName(which);
        it = cache.emplace(key, std::move(image)).first;
    }
    return it->second;
}

void RegisterDevicePictures() {
    // Embedded names are built from the device numbers as "device_" followed by the number.
    for (int device : {device::kMeter, device::kControllerCable}) {
        const EmbeddedFile file = EmbeddedArtwork("device_" + std::to_string(device));
        RegisterMeterPicture(device, PictureBytes{file.data, file.size});
    }
}

}  // namespace vessilo
