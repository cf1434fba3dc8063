#pragma once
// An RGBA picture in memory. The wizard composes its pictures here (page backgrounds,
// icons drawn over them, the device picture over the side image) and hands the result to
// the toolkit, so both toolkits show the same pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace vessilo {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kWhite{255, 255, 255};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows from the top
    std::string name;           // where it came from, for tests and diagnostics

    bool Empty() const { return width <= 0 || height <= 0; }
};

// A fully transparent picture of the given size (the "blank image" of a page background).
Image BlankImage(int width, int height, const std::string& name = "");
// Opaque rectangle; parts outside the picture are cut off.
void FillRect(Image& image, int x, int y, int width, int height, Rgb colour);
// One-pixel outline of the rectangle.
void OutlineRect(Image& image, int x, int y, int width, int height, Rgb colour);
// Draws `top` at (x, y) blending by its alpha channel; parts outside are cut off.
void DrawWithAlpha(Image& target, const Image& top, int x, int y);
// A copy scaled to the given size (area average when shrinking).
Image Scaled(const Image& source, int width, int height);

}  // namespace vessilo
