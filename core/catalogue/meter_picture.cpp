/*
 * Keeps registered picture bytes per device, but only for devices whose table entry has a picture.
 */
#include "core/catalogue/meter_picture.h"

#include <map>

#include "core/catalogue/device_table.h"

namespace vessilo {

namespace {
// Every other device shares one empty slot that is cleared on each call, so registering a picture
// for it has no lasting effect.
PictureBytes& Slot(int device) {
    static std::map<int, PictureBytes> pictures;
    static PictureBytes none;
    const DeviceEntry* entry = FindDevice(device);
    if (entry != nullptr && entry->picture) return pictures[device];
    none = PictureBytes{};
    return none;
}
}  // namespace

void RegisterMeterPicture(int device, PictureBytes png) {
    Slot(device) = png;
}

PictureBytes MeterPicture(int device) {
    return Slot(device);
}

}  // namespace vessilo
