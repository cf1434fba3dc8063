#pragma once
// The device pictures built into the program (PNG bytes, 150 x 150), one for the meter
// (148) and one for the controller (157). The program registers the embedded bytes at
// start-up; the core itself carries no artwork.

#include <cstddef>

namespace vessilo {

struct PictureBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr && size > 0; }
};

void RegisterMeterPicture(int device, PictureBytes png);

// The picture of device 148 or 157 once registered; empty for every other device, which
// then shows the picture file of the "graphics" folder or the device-group picture.
PictureBytes MeterPicture(int device);

}  // namespace vessilo
