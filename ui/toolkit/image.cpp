/*
 * Pixel helpers on Image's row-major RGBA buffer, 4 bytes per pixel with rows from the top. Every
 * drawing routine clips to the target's bounds, so coordinates outside it draw nothing and never
 * index past the buffer. Scaled averages blocks of source pixels, weighting colour by alpha.
 */
#include "ui/toolkit/image.h"

#include <algorithm>

namespace vessilo {

Image BlankImage(int width, int height, const std::string& name) {
    Image image;
    // A negative size becomes 0, which gives an empty image with no pixel bytes. All bytes are
    // zero, so alpha 0 makes every pixel transparent.
    image.width = std::max(0, width);
    image.height = std::max(0, height);
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    image.name = name;
    return image;
}

void FillRect(Image& image, int x, int y, int width, int height, Rgb colour) {
    // Clipping: x = -3 with width 5 touches only columns 0 and 1.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(image.width, x + width), y1 = std::min(image.height, y + height);
    for (int row = y0; row < y1; ++row) {
        for (int col = x0; col < x1; ++col) {
            uint8_t* p = &image.rgba[(static_cast<size_t>(row) * image.width + col) * 4];
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = 255;
        }
    }
}

void OutlineRect(Image& image, int x, int y, int width, int height, Rgb colour) {
    // Draws the four one-pixel edges. A 1x1 rectangle just sets the same pixel four times.
    if (width <= 0 || height <= 0) return;
    FillRect(image, x, y, width, 1, colour);
    FillRect(image, x, y + height - 1, width, 1, colour);
    FillRect(image, x, y, 1, height, colour);
    FillRect(image, x + width - 1, y, 1, height, colour);
}

void DrawWithAlpha(Image& target, const Image& top, int x, int y) {
    for (int row = 0; row < top.height; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= target.height) continue;
        for (int col = 0; col < top.width; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= target.width) continue;
            const uint8_t* s = &top.rgba[(static_cast<size_t>(row) * top.width + col) * 4];
            uint8_t* d = &target.rgba[(static_cast<size_t>(ty) * target.width + tx) * 4];
            // Alpha 255 copies the source, and alpha 0 leaves the target unchanged. Integer
            // division truncates the blend.
            const unsigned a = s[3];
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * a + d[c] * (255 - a)) / 255);
            // Alpha combines as a + d*(255-a)/255. For example, a=128 over an opaque target gives
            // 128 + 127 = 255.
            d[3] = static_cast<uint8_t>(a + d[3] * (255 - a) / 255);
        }
    }
}

Image Scaled(const Image& source, int width, int height) {
    Image out = BlankImage(width, height, source.name);
    // An empty source yields a transparent blank of the requested size. A requested size of 0 or
    // less yields an empty image.
    if (source.Empty() || out.Empty()) return out;
    for (int row = 0; row < height; ++row) {
        const int sy0 = row * source.height / height;
        // Each output row covers source rows [sy0, sy1). Shrinking 10 to 4 gives blocks [0,2),
        // [2,5), [5,7), [7,10). When enlarging, the max keeps every block at least one pixel, so 2
        // to 5 maps to source 0,0,0,1,1.
        const int sy1 = std::max(sy0 + 1, (row + 1) * source.height / height);
        for (int col = 0; col < width; ++col) {
            const int sx0 = col * source.width / width;
            const int sx1 = std::max(sx0 + 1, (col + 1) * source.width / width);
            unsigned long sum[4] = {0, 0, 0, 0};
            unsigned long n = 0;
            for (int sy = sy0; sy < sy1; ++sy) {
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint8_t* s =
                        &source.rgba[(static_cast<size_t>(sy) * source.width + sx) * 4];
                    // Weight colour by alpha so transparent pixels do not darken the edge.
                    for (int c = 0; c < 3; ++c) sum[c] += s[c] * s[3];
                    sum[3] += s[3];
                    ++n;
                }
            }
            uint8_t* d = &out.rgba[(static_cast<size_t>(row) * width + col) * 4];
            // Colour is divided by the summed alpha, so a fully transparent block gets black with
            // alpha 0. Alpha itself is the plain mean over the n pixels.
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[3] ? sum[c] / sum[3] : 0);
            d[3] = static_cast<uint8_t>(sum[3] / n);
        }
    }
    return out;
}

}  // namespace vessilo
