#pragma once
// The wizard's artwork, drawn by assets/draw_artwork.cpp at build time and compiled into
// the program as PNG bytes.

#include <cstddef>
#include <string>

namespace vessilo {

struct EmbeddedFile {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// Names: "side_image", "pc_cable", "device_group", "error_picture", "icon_cancelled",
// "icon_failed", "icon_success", "device_148", "device_157". Empty for any other name.
EmbeddedFile EmbeddedArtwork(const std::string& name);

}  // namespace vessilo
