#pragma once
// The wizard's built-in pictures, decoded once through the current toolkit.

#include "ui/toolkit/image.h"

namespace vessilo {

enum class Artwork {
    SideImage,      // 135 x 240
    PcCable,        // 357 x 51
    DeviceGroup,    // 61 x 51
    ErrorPicture,   // 48 x 48
    CancelledIcon,  // 48 x 48, with alpha
    FailedIcon,     // 48 x 48, with alpha
    SuccessIcon,    // 48 x 48, with alpha
};

// A copy of the decoded picture (empty when it cannot be decoded).
Image LoadArtwork(Artwork which);

// Makes the two device pictures known to the catalogue (MeterPicture).
void RegisterDevicePictures();

}  // namespace vessilo
