// The built-in artwork and the device pictures.

#include <unistd.h>

#include <fstream>

#include "core/catalogue/meter_picture.h"
#include "tests/ui/wizard_fixture.h"
#include "ui/wizard/artwork.h"

namespace vessilo {
namespace {

using namespace control;

// True as soon as any alpha byte (every fourth byte, starting at index 3) is below 255; an empty
// image gives false.
bool HasTransparency(const Image& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] < 255) return true;
    return false;
}

TEST_F(WizardTest, ArtworkHasItsSizes) {
    const struct {
        Artwork which;
        int width, height;
        bool alpha;
    } cases[] = {
        {Artwork::SideImage, 135, 240, false},  {Artwork::PcCable, 357, 51, false},
        {Artwork::DeviceGroup, 61, 51, false},  {Artwork::ErrorPicture, 48, 48, false},
        {Artwork::CancelledIcon, 48, 48, true}, {Artwork::FailedIcon, 48, 48, true},
        {Artwork::SuccessIcon, 48, 48, true},
    };
    // Only the three status icons are expected to carry transparency; the other pictures are fully
    // opaque.
    for (const auto& c : cases) {
        const Image image = LoadArtwork(c.which);
        EXPECT_EQ(image.width, c.width) << image.name;
        EXPECT_EQ(image.height, c.height) << image.name;
        EXPECT_EQ(HasTransparency(image), c.alpha) << image.name;
    }
    // The device pictures are registered before the lookups below, and each of the two devices
    // must decode to a 150 x 150 PNG.
    RegisterDevicePictures();
    for (int device : {148, 157}) {
        const PictureBytes png = MeterPicture(device);
        const Image image = tk.DecodePng(png.data, png.size);
        EXPECT_EQ(image.width, 150);
        EXPECT_EQ(image.height, 150);
    }
    // Device numbers without a picture, here 1000 and 0, give a result that tests false.
    EXPECT_FALSE(MeterPicture(1000));
    EXPECT_FALSE(MeterPicture(0));
}

TEST_F(WizardTest, DeviceWithoutBuiltInPictureUsesTheGraphicsFolder) {
    // A 2 x 1 red and green bitmap as "graphics\4711.bmp" of the current folder.
    const std::string folder = prefix + "/cwd";
    // The graphics folder is made below the fixture's prefix so that the bitmap is found relative
    // to the current folder.
    ASSERT_EQ(system(("mkdir -p " + folder + "/graphics").c_str()), 0);
    const unsigned char bmp[] = {'B', 'M', 62,  0, 0,   0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                 40,  0,   0,   0, 2,   0, 0, 0, 1, 0, 0,  0, 1, 0,
                                 24,  0,   0,   0, 0,   0, 8, 0, 0, 0, 0,  0, 0, 0,
                                 0,   0,   0,   0, 0,   0, 0, 0, 0, 0, 0,  0,  // info header
                                 0,   0,   255, 0, 255, 0, 0, 0};  // pixels (blue, green, red)
    std::ofstream(folder + "/graphics/4711.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // The current folder is switched only around Open and the refresh, then restored at once, so
    // the rest of the run uses the original folder.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    Open(4711);
    RefreshPictures("INSTRUCTIONS");
    ASSERT_EQ(chdir(here), 0);
    // The 2 x 1 bitmap comes out 50 pixels wide. Byte 0 is the red channel of the first pixel, and
    // (50 - 1) * 4 + 1 = 197 is the green channel of the last pixel in the top row.
    const Image& small = tk.Find(kDevicePicture)->picture;
    EXPECT_EQ(small.width, 50);
    EXPECT_EQ(small.rgba[0], 255);                 // left half red
    EXPECT_EQ(small.rgba[(50 - 1) * 4 + 1], 255);  // right half green
    // The side image's name must also contain 4711.bmp.
    EXPECT_NE(tk.Find(kSideImage)->picture.name.find("4711.bmp"), std::string::npos);
}

}  // namespace
}  // namespace vessilo
