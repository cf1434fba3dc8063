#include "core/catalogue/meter_picture.h"

#include "core/catalogue/device_catalogue.h"

namespace vessilo {

namespace {
PictureBytes& Slot(int device) {
    static PictureBytes meter, controller, none;
    if (device == device::kMeter) return meter;
    if (device == device::kControllerCable) return controller;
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
