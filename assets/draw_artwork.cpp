// Draws the wizard's artwork and writes it as PNG files plus a C++ file that embeds them.
// Run by the build: draw_artwork <output folder>. Everything is drawn from shapes here; no
// picture comes from elsewhere.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Colour channels are straight, not premultiplied, floats meant to lie in 0 to 1. Alpha defaults
// to opaque, so a three-value brace list gives a solid colour.
struct Colour {
    float r, g, b, a = 1.0f;
};

// Scales 0–255 channel values to 0–1 and leaves alpha as given. For example, Rgb(255, 255, 255,
// 0.10f) is white at one tenth opacity.
Colour Rgb(int r, int g, int b, float a = 1.0f) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Interpolates every channel, alpha included: t = 0 gives x and t = 1 gives y. t is not clamped
// here, so callers clamp it when it could leave 0 to 1.
Colour Mix(Colour x, Colour y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

using Inside = std::function<bool(float x, float y)>;
using Paint = std::function<Colour(float x, float y)>;

// Holds w * h pixels in row-major order, each starting as the background. Shapes are composited
// onto it in call order, so a later Fill covers an earlier one.
class Canvas {
  public:
    Canvas(int w, int h, Colour background)
        : w_(w), h_(h), px_(static_cast<size_t>(w) * h, background) {}
    int w() const { return w_; }
    int h() const { return h_; }

    // Covers every pixel by the share of its 4 x 4 sample points inside the shape.
    void Fill(const Inside& inside, const Paint& paint, float x0 = -1e9f, float y0 = -1e9f,
              float x1 = 1e9f, float y1 = 1e9f) {
        // With the default bounds the box clamps to the whole canvas. The +1 after ceil keeps the
        // column or row that a fractional right or bottom edge reaches only partly.
        const int cx0 = std::max(0, static_cast<int>(std::floor(x0)));
        const int cy0 = std::max(0, static_cast<int>(std::floor(y0)));
        const int cx1 = std::min(w_, static_cast<int>(std::ceil(x1)) + 1);
        const int cy1 = std::min(h_, static_cast<int>(std::ceil(y1)) + 1);
        for (int y = cy0; y < cy1; ++y) {
            for (int x = cx0; x < cx1; ++x) {
                int hits = 0;
                // Sixteen sample points sit at offsets 0.125, 0.375, 0.625 and 0.875 in each
                // direction. A pixel half inside the shape gets 8 hits and so half the paint's
                // alpha.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
                // Pixels with no samples inside are left untouched, and the paint is never
                // evaluated for them.
                if (hits == 0) continue;
                // The paint is evaluated once, at the pixel centre, and coverage only scales its
                // alpha.
                Colour c = paint(x + 0.5f, y + 0.5f);
                Blend(x, y, c, c.a * hits / 16.0f);
            }
        }
    }
    // Wraps a solid colour in a constant Paint so shapes can be filled without a gradient.
    void Fill(const Inside& inside, Colour c, float x0 = -1e9f, float y0 = -1e9f, float x1 = 1e9f,
              float y1 = 1e9f) {
        Fill(
            inside, [c](float, float) { return c; }, x0, y0, x1, y1);
    }

    // Composites c over the pixel with the "over" rule on straight colours: out alpha = alpha +
    // d.a(1 − alpha), and each channel is weighted and then divided by it. Example: white at 0.1
    // over opaque blue gives out alpha 1 and red 0.1. x and y are not checked, so callers must
    // keep them on the canvas.
    void Blend(int x, int y, Colour c, float alpha) {
        Colour& d = px_[static_cast<size_t>(y) * w_ + x];
        const float outA = alpha + d.a * (1 - alpha);
        // Only a fully transparent source over a fully transparent pixel reaches zero. Returning
        // here avoids dividing by zero and leaves the pixel as it was.
        if (outA <= 0) return;
        // Over kTransparent (d.a = 0) this reduces to c's own colour, so the white of that
        // background never tints anti-aliased icon edges.
        d.r = (c.r * alpha + d.r * d.a * (1 - alpha)) / outA;
        d.g = (c.g * alpha + d.g * d.a * (1 - alpha)) / outA;
        d.b = (c.b * alpha + d.b * d.a * (1 - alpha)) / outA;
        d.a = outA;
    }

    // Packs pixels row by row as RGB or RGBA bytes, matching PNG_FORMAT_RGB or PNG_FORMAT_RGBA in
    // WritePng. Without alpha the alpha channel is dropped.
    std::vector<unsigned char> Bytes(bool alpha) const {
        std::vector<unsigned char> out;
        for (const Colour& c : px_) {
            out.push_back(To8(c.r));
            out.push_back(To8(c.g));
            out.push_back(To8(c.b));
            if (alpha) out.push_back(To8(c.a));
        }
        return out;
    }

  private:
    // Clamps to 0–1, scales by 255 and rounds to nearest; 0.5 becomes 127.5 and rounds to 128.
    static unsigned char To8(float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    }
    int w_, h_;
    std::vector<Colour> px_;
};

// --- shapes ---

Inside Rect(float x, float y, float w, float h) {
    // The rectangle is half-open, inside from x up to but not including x + w, so Rect(x, 0, 1,
    // 240) is exactly one pixel column.
    return [=](float px, float py) { return px >= x && px < x + w && py >= y && py < y + h; };
}

Inside RoundRect(float x, float y, float w, float h, float r) {
    return [=](float px, float py) {
        if (px < x || px >= x + w || py < y || py >= y + h) return false;
        // Clamps the point into the rectangle shrunk by r on every side, then tests the distance
        // to that clamped point. Along the edges the distance is zero; near a corner it becomes a
        // circle of radius r. r should not exceed half of w or h, because std::clamp needs its low
        // bound at or below its high bound.
        const float cx = std::clamp(px, x + r, x + w - r);
        const float cy = std::clamp(py, y + r, y + h - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    };
}

// Closed disc: points exactly r from the centre count as inside.
Inside Circle(float cx, float cy, float r) {
    return
        [=](float px, float py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r; };
}

Inside Polygon(std::vector<std::pair<float, float>> points) {
    // Even-odd crossing test. A horizontal ray from the point toggles `in` at each edge it
    // crosses, so an odd count means inside.
    return [points](float px, float py) {
        bool in = false;
        // j starts at the last point, so the first edge closes the polygon. With no points the
        // loop never runs and every point is outside.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto [xi, yi] = points[i];
            const auto [xj, yj] = points[j];
            // The straddle test guarantees yi != yj before the division. The right side is the
            // edge's x at height py.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}

// A line of the given width with round ends.
Inside Line(float x0, float y0, float x1, float y1, float width) {
    // Projects the point onto the segment and clamps t to 0–1, so points beyond either end are
    // measured to that endpoint; this gives the round caps. The squared distance is compared with
    // (width / 2)². If both ends coincide, t is 0 and the line becomes a disc.
    return [=](float px, float py) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float len2 = dx * dx + dy * dy;
        float t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float qx = x0 + t * dx - px, qy = y0 + t * dy - py;
        return qx * qx + qy * qy <= width * width / 4;
    };
}

// Builds a union of round-ended segments between consecutive points, so the joints come out
// rounded. With fewer than two points no segment is made and nothing is inside.
Inside Polyline(std::vector<std::pair<float, float>> points, float width) {
    std::vector<Inside> parts;
    for (size_t i = 1; i < points.size(); ++i)
        parts.push_back(Line(points[i - 1].first, points[i - 1].second, points[i].first,
                             points[i].second, width));
    return [parts](float px, float py) {
        for (const Inside& part : parts)
            if (part(px, py)) return true;
        return false;
    };
}

// Points in a but not in b. In Meter, Rect(66, 2, 16, 24) minus Rect(67, 3, 14, 23) leaves a
// 1-pixel border on the left, top and right only, because both rectangles end at y = 26.
Inside Minus(Inside a, Inside b) {
    return [=](float px, float py) { return a(px, py) && !b(px, py); };
}

// The colour depends on y alone. Below y0 it stays top, past y1 it stays bottom; for y0 = 20 and
// y1 = 136, y = 78 gives t = 0.5.
Paint Vertical(Colour top, Colour bottom, float y0, float y1) {
    return [=](float, float y) {
        return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f));
    };
}

// 5 x 7 glyphs for the side image's binary digits.
const char* const kGlyph0[7] = {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."};
// Each glyph is seven strings of five cells, and only '#' cells are painted.
const char* const kGlyph1[7] = {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."};

// Paints each '#' cell as one whole pixel with the colour's own alpha, with no anti-aliasing.
// Cells off the canvas are skipped because Blend does not check bounds. For example, SideImage's
// last row starts at y = 234, so its seventh glyph row at y = 240 is dropped.
void Glyph(Canvas& c, const char* const glyph[7], int x, int y, Colour colour) {
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (glyph[row][col] == '#' && x + col >= 0 && x + col < c.w() && y + row >= 0 &&
                y + row < c.h())
                c.Blend(x + col, y + row, colour, colour.a);
}

// A seven-segment digit of the meter's display.
void SegmentDigit(Canvas& c, int digit, float x, float y, float w, float h, float t,
                  Colour colour) {
    static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Each set bit of the table entry turns on one segment, named by the letters on the Fill calls
    // below.
    const int s = kSegments[digit % 10];
    const float m = h / 2, g = 0.6f;  // g: the gap that keeps segments apart
    // across is the length of a horizontal segment between the two vertical bars and their gaps;
    // down is used for each half's vertical bars. In Meter, w = 13, h = 24 and t = 2.6 give m =
    // 12, across = 6.6 and down = 8.2, so each vertical bar is 9.5 tall.
    const float across = w - 2 * t - 2 * g, down = m - t / 2 - t / 2 - 2 * g;
    // A corner radius of t / 2 on a bar t thick makes each segment a pill with fully rounded ends.
    if (s & 0x01) c.Fill(RoundRect(x + t + g, y, across, t, t / 2), colour);                    // a
    if (s & 0x02) c.Fill(RoundRect(x + w - t, y + t / 2 + g, t, down + t / 2, t / 2), colour);  // b
    if (s & 0x04) c.Fill(RoundRect(x + w - t, y + m + g, t, down + t / 2, t / 2), colour);      // c
    if (s & 0x08) c.Fill(RoundRect(x + t + g, y + h - t, across, t, t / 2), colour);            // d
    if (s & 0x10) c.Fill(RoundRect(x, y + m + g, t, down + t / 2, t / 2), colour);              // e
    if (s & 0x20) c.Fill(RoundRect(x, y + t / 2 + g, t, down + t / 2, t / 2), colour);          // f
    // The middle bar is centred on half the height, y + m.
    if (s & 0x40) c.Fill(RoundRect(x + t + g, y + m - t / 2, across, t, t / 2), colour);        // g
}

// Deterministic pseudo-random numbers, so every build draws the same pictures.
unsigned Hash(unsigned v) {
    // Alternating xor-shifts and multiplications spread every input bit across the result.
    // Unsigned arithmetic wraps, so the same input always gives the same output on every build.
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// Fully transparent white, the background of the icons. The first shape drawn on it keeps its own
// colour (see Blend).
const Colour kTransparent{1, 1, 1, 0};
// Opaque white, the background of the pictures written without alpha.
const Colour kPaper = Rgb(255, 255, 255);

// --- the pictures ---

Canvas SideImage() {
    // 135 × 240, opaque throughout.
    Canvas c(135, 240, kPaper);
    // Because the shape always returns true, every pixel is fully covered, and the opaque gradient
    // replaces the paper completely.
    c.Fill([](float, float) { return true; },
           [](float x, float y) {
               const float t = y / 240.0f;
               Colour top = Rgb(38, 110, 215), bottom = Rgb(8, 30, 105);
               Colour base = Mix(top, bottom, t);
               // A soft light from the upper left.
               const float d = std::sqrt((x - 20) * (x - 20) + (y - 30) * (y - 30)) / 160.0f;
               return Mix(Rgb(90, 160, 240), base, std::clamp(d, 0.0f, 1.0f));
           });
    // Fine light grid.
    for (int x = 4; x < 135; x += 9) c.Fill(Rect(x, 0, 1, 240), Rgb(255, 255, 255, 0.10f));
    // Lines every 9 pixels starting at 4, at 10% white. Where two lines cross, the pixel is
    // blended twice and comes out brighter.
    for (int y = 4; y < 240; y += 9) c.Fill(Rect(0, y, 135, 1), Rgb(255, 255, 255, 0.10f));
    // Columns of binary digits that fade in and out like a data stream.
    for (int column = 0; column < 9; ++column) {
        // Nine columns at x = 6 to 118. With glyphs five wide, the last column ends at 122, inside
        // the 135-pixel width.
        const int x = 6 + column * 14;
        // Hash % 100 gives 0 to 0.99, so multiplying by 6.28 sets each column's phase at a
        // different point of one sine turn.
        const float phase = static_cast<float>(Hash(column * 7 + 3) % 100) / 100.0f * 6.28f;
        for (int row = 0; row < 22; ++row) {
            const int y = 3 + row * 11;
            const unsigned h = Hash(column * 131 + row * 17 + 5);
            const float wave = 0.5f + 0.5f * std::sin(row * 0.45f + phase);
            // Alpha runs from 0.08 to 0.50. Squaring the wave keeps the bright stretches short.
            const float alpha = 0.08f + 0.42f * wave * wave;
            // The hash's lowest bit picks the digit, so the pattern is the same on every run.
            Glyph(c, (h & 1) ? kGlyph1 : kGlyph0, x, y, Rgb(170, 215, 255, alpha));
        }
    }
    return c;
}

Canvas PcCable() {
    Canvas c(357, 51, kPaper);
    // Cable from the back of the computer to the right edge, where the device sits.
    c.Fill(Polyline({{60, 33}, {68, 40}, {357, 40}}, 3.2f), Rgb(0, 0, 120));
    // Drawn after the cable so the connector sits on top of it.
    c.Fill(RoundRect(300, 36, 14, 8, 2), Rgb(0, 0, 90));
    // Monitor.
    c.Fill(RoundRect(2, 2, 44, 34, 3), Vertical(Rgb(85, 90, 100), Rgb(45, 48, 56), 2, 36));
    // The screen is inset 3 pixels inside the monitor frame drawn before it.
    c.Fill(Rect(5, 5, 38, 26), Vertical(Rgb(70, 150, 235), Rgb(20, 60, 160), 5, 31));
    c.Fill(Polyline({{9, 24}, {16, 18}, {22, 21}, {30, 12}, {38, 15}}, 1.6f),
           Rgb(255, 255, 255, 0.9f));
    c.Fill(Rect(20, 36, 8, 6), Rgb(70, 74, 84));
    c.Fill(RoundRect(11, 42, 26, 4, 2), Rgb(70, 74, 84));
    // Tower.
    c.Fill(RoundRect(49, 6, 14, 42, 2), Vertical(Rgb(200, 204, 212), Rgb(150, 155, 166), 6, 48));
    c.Fill(Rect(52, 11, 8, 2), Rgb(90, 95, 105));
    c.Fill(Rect(52, 15, 8, 2), Rgb(90, 95, 105));
    c.Fill(Circle(56, 41, 1.6f), Rgb(40, 200, 70));
    // Keyboard.
    c.Fill(RoundRect(2, 47, 44, 4, 1.5f), Rgb(110, 115, 125));
    return c;
}

void SmallMeter(Canvas& c, float x, float y, float w, float h, Colour body, Colour edge) {
    // The edge colour is filled 0.8 pixels larger on every side first. The body drawn over it then
    // leaves a thin outline.
    c.Fill(RoundRect(x - 0.8f, y - 0.8f, w + 1.6f, h + 1.6f, 5), edge);
    // The gradient runs from the body colour mixed 35% toward white at the top to the plain body
    // colour at the bottom.
    c.Fill(RoundRect(x, y, w, h, 4.5f), Vertical(Mix(body, kPaper, 0.35f), body, y, y + h));
    // The screen takes the upper 36% of the height, and the two dark bars below stand for text;
    // the second is 60% as wide.
    c.Fill(RoundRect(x + 3, y + 4, w - 6, h * 0.36f, 1.5f), Rgb(200, 222, 205));
    c.Fill(Rect(x + 5, y + 7, w - 10, 1.4f), Rgb(60, 80, 70));
    c.Fill(Rect(x + 5, y + 10, (w - 10) * 0.6f, 1.4f), Rgb(60, 80, 70));
    c.Fill(Circle(x + w / 2, y + h * 0.7f, 2.8f), Mix(edge, kPaper, 0.2f));
}

Canvas DeviceGroup() {
    Canvas c(61, 51, kPaper);
    SmallMeter(c, 3, 10, 20, 36, Rgb(40, 90, 190), Rgb(20, 45, 110));
    SmallMeter(c, 38, 12, 20, 34, Rgb(20, 150, 150), Rgb(10, 80, 85));
    // The tallest meter is drawn last, at x = 19 to 42, so it overlaps the right edge of the first
    // (3 to 23) and the left edge of the third (38 to 58).
    SmallMeter(c, 19, 4, 23, 43, Rgb(175, 180, 192), Rgb(80, 85, 98));
    return c;
}

void WarningTriangle(Canvas& c, float x, float y, float size) {
    const float s = size;
    // Every coordinate scales with size. The base lies at 0.9 × size, and the inner yellow
    // triangle is inset from the orange one, leaving an orange border.
    c.Fill(Polygon({{x + s / 2, y}, {x + s, y + s * 0.9f}, {x, y + s * 0.9f}}), Rgb(190, 120, 0));
    c.Fill(Polygon({{x + s / 2, y + s * 0.12f},
                    {x + s - s * 0.09f, y + s * 0.84f},
                    {x + s * 0.09f, y + s * 0.84f}}),
           Vertical(Rgb(255, 222, 70), Rgb(250, 180, 0), y, y + s));
    c.Fill(RoundRect(x + s / 2 - s * 0.06f, y + s * 0.3f, s * 0.12f, s * 0.32f, s * 0.05f),
           Rgb(30, 30, 30));
    c.Fill(Circle(x + s / 2, y + s * 0.72f, s * 0.065f), Rgb(30, 30, 30));
}

Canvas ErrorPicture() {
    Canvas c(48, 48, kPaper);
    // A plug with its cable, pulled out.
    c.Fill(Line(0, 14, 10, 14, 3.5f), Rgb(0, 0, 120));
    c.Fill(RoundRect(9, 7, 16, 14, 3), Vertical(Rgb(130, 135, 148), Rgb(70, 74, 86), 7, 21));
    c.Fill(Rect(25, 9, 8, 3), Rgb(200, 170, 60));
    c.Fill(Rect(25, 16, 8, 3), Rgb(200, 170, 60));
    // Size 29 at (18, 20) puts the base at y = 46.1 and the right corner at x = 47, inside the 48
    // × 48 canvas.
    WarningTriangle(c, 18, 20, 29);
    return c;
}

Canvas CancelledIcon() {
    Canvas c(48, 48, kTransparent);
    // The outer disc of radius 22 under the inner one of 20.5 leaves a 1.5-pixel dark rim.
    c.Fill(Circle(24, 24, 22), Rgb(150, 15, 15));
    c.Fill(Circle(24, 24, 20.5f), Vertical(Rgb(240, 80, 70), Rgb(190, 20, 20), 4, 44));
    // The two crossing lines with round ends form the X, both spanning 16 to 32 around the centre
    // (24, 24).
    c.Fill(Line(16, 16, 32, 32, 5.5f), kPaper);
    c.Fill(Line(32, 16, 16, 32, 5.5f), kPaper);
    return c;
}

Canvas FailedIcon() {
    Canvas c(48, 48, kTransparent);
    // Size 44 at (2, 3) reaches x = 46 and y = 42.6 inside the 48 × 48 canvas.
    WarningTriangle(c, 2, 3, 44);
    return c;
}

Canvas SuccessIcon() {
    Canvas c(48, 48, kTransparent);
    // A document with a folded corner.
    c.Fill(Polygon({{7, 3}, {29, 3}, {38, 12}, {38, 44}, {7, 44}}), Rgb(120, 126, 138));
    // One pixel inside the grey outline polygon, so the grey shows as a 1-pixel border.
    c.Fill(Polygon({{8, 4}, {28.5f, 4}, {37, 12.5f}, {37, 43}, {8, 43}}), kPaper);
    c.Fill(Polygon({{28.5f, 4}, {37, 12.5f}, {28.5f, 12.5f}}), Rgb(210, 214, 222));
    for (int i = 0; i < 6; ++i)
        c.Fill(Rect(12, 16 + i * 4.2f, i % 2 ? 15 : 20, 1.6f), Rgb(170, 176, 188));
    // The check mark, with a white edge so it reads on the page.
    c.Fill(Polyline({{21, 31}, {28, 39}, {43, 20}}, 9), kPaper);
    c.Fill(Polyline({{21, 31}, {28, 39}, {43, 20}}, 5.5f), Rgb(30, 160, 60));
    return c;
}

Canvas Meter() {
    Canvas c(150, 150, kTransparent);
    // Test strip in the port at the top.
    c.Fill(Rect(66, 2, 16, 24), Rgb(250, 250, 250));
    // The outline keeps the strip's left, top and right borders, with no bottom border (see
    // Minus).
    c.Fill(Minus(Rect(66, 2, 16, 24), Rect(67, 3, 14, 23)), Rgb(150, 150, 150));
    c.Fill(Rect(70, 3, 8, 6), Rgb(240, 140, 30));
    // Body.
    c.Fill(RoundRect(38, 18, 72, 120, 16), Rgb(80, 88, 104));
    c.Fill(RoundRect(40, 20, 68, 116, 14.5f),
           Vertical(Rgb(236, 239, 244), Rgb(172, 180, 194), 20, 136));
    c.Fill(RoundRect(46, 26, 56, 48, 5), Rgb(60, 66, 80));
    // Display with a reading.
    c.Fill(RoundRect(49, 29, 50, 42, 3), Vertical(Rgb(206, 226, 208), Rgb(176, 202, 180), 29, 71));
    const Colour ink = Rgb(30, 44, 36);
    // Three 13-pixel digits at a 15-pixel pitch, showing 1, 1 and 2.
    SegmentDigit(c, 1, 51, 34, 13, 24, 2.6f, ink);
    SegmentDigit(c, 1, 66, 34, 13, 24, 2.6f, ink);
    SegmentDigit(c, 2, 81, 34, 13, 24, 2.6f, ink);
    c.Fill(Rect(74, 62, 20, 2.5f), ink);
    c.Fill(Rect(54, 62, 14, 2.5f), ink);
    // Buttons and a maker's stripe.
    c.Fill(Circle(60, 96, 8), Rgb(25, 70, 160));
    // The lighter disc sits 1 pixel higher than the dark one, leaving a darker crescent at the
    // bottom.
    c.Fill(Circle(60, 95, 6.5f), Vertical(Rgb(90, 140, 230), Rgb(40, 90, 190), 88, 102));
    c.Fill(Circle(88, 96, 8), Rgb(25, 70, 160));
    c.Fill(Circle(88, 95, 6.5f), Vertical(Rgb(90, 140, 230), Rgb(40, 90, 190), 88, 102));
    c.Fill(RoundRect(54, 116, 40, 5, 2.5f), Rgb(40, 90, 190));
    return c;
}

Canvas Controller() {
    Canvas c(150, 150, kTransparent);
    // Cable leaving at the bottom.
    c.Fill(Line(74, 136, 74, 150, 4), Rgb(0, 0, 120));
    // Body.
    c.Fill(RoundRect(30, 10, 88, 130, 18), Rgb(28, 30, 36));
    c.Fill(RoundRect(32, 12, 84, 126, 16.5f), Vertical(Rgb(92, 98, 112), Rgb(48, 52, 62), 12, 138));
    // Colour display with a glucose curve.
    c.Fill(RoundRect(40, 22, 68, 54, 4), Rgb(15, 17, 22));
    c.Fill(Rect(43, 25, 62, 48), Vertical(Rgb(20, 60, 140), Rgb(10, 25, 70), 25, 73));
    // A band of 18% white over the top 8 pixels of the screen.
    c.Fill(Rect(43, 25, 62, 8), Rgb(255, 255, 255, 0.18f));
    c.Fill(Rect(46, 28, 22, 2.2f), Rgb(255, 255, 255, 0.85f));
    c.Fill(Rect(88, 28, 14, 2.2f), Rgb(120, 230, 120));
    for (int i = 0; i < 6; ++i)
        c.Fill(Rect(48 + i * 9, 60 - (i * 7 % 13), 5, 11 + (i * 7 % 13)), Rgb(90, 170, 250, 0.55f));
    c.Fill(Polyline({{46, 52}, {56, 44}, {66, 49}, {76, 39}, {86, 45}, {102, 38}}, 2),
           Rgb(255, 210, 80));
    // Navigation pad and two keys.
    c.Fill(Circle(74, 104, 17), Rgb(25, 27, 32));
    c.Fill(Circle(74, 103, 15.5f), Vertical(Rgb(150, 156, 170), Rgb(100, 106, 120), 88, 118));
    c.Fill(Circle(74, 103, 6), Rgb(70, 75, 88));
    const Colour arrow = Rgb(40, 44, 52);
    // Up, down, left and right arrows around the pad's centre at (74, 103).
    c.Fill(Polygon({{74, 90}, {78, 95}, {70, 95}}), arrow);
    c.Fill(Polygon({{74, 116}, {78, 111}, {70, 111}}), arrow);
    c.Fill(Polygon({{61, 103}, {66, 99}, {66, 107}}), arrow);
    c.Fill(Polygon({{87, 103}, {82, 99}, {82, 107}}), arrow);
    c.Fill(RoundRect(40, 124, 18, 7, 3.5f), Rgb(40, 150, 90));
    c.Fill(RoundRect(90, 124, 18, 7, 3.5f), Rgb(200, 60, 50));
    return c;
}

// Uses libpng's simplified API to encode the canvas into `out`. Returns false if either call
// fails.
bool WritePng(const Canvas& canvas, bool alpha, std::vector<unsigned char>& out) {
    // Zero-initialising the struct leaves no stale fields; libpng checks the version field.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = canvas.w();
    image.height = canvas.h();
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const std::vector<unsigned char> pixels = canvas.Bytes(alpha);
    png_alloc_size_t size = 0;
    // With a null buffer, libpng only reports the size it needs. The second call writes into a
    // buffer of that size, and the final resize trims to the bytes actually written. A row stride
    // of 0 means the rows are tightly packed.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return false;
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        return false;
    out.resize(size);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the output folder; a wrong count exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_artwork <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // `name` is at once the PNG file name, the suffix of the generated array k_<name> and the
    // lookup key. `alpha` chooses RGBA over RGB.
    struct Picture {
        const char* name;
        Canvas canvas;
        bool alpha;
    };
    std::vector<Picture> pictures;
    // This order sets the order of the arrays and of the lookup tests in the generated file.
    pictures.push_back({"side_image", SideImage(), false});
    pictures.push_back({"pc_cable", PcCable(), false});
    pictures.push_back({"device_group", DeviceGroup(), false});
    pictures.push_back({"error_picture", ErrorPicture(), false});
    pictures.push_back({"icon_cancelled", CancelledIcon(), true});
    pictures.push_back({"icon_failed", FailedIcon(), true});
    pictures.push_back({"icon_success", SuccessIcon(), true});
    pictures.push_back({"device_148", Meter(), true});
    pictures.push_back({"device_157", Controller(), true});

    // The generated file starts with this header and an inner unnamed namespace for the arrays.
    std::string source =
        "// Written by draw_artwork at build time.\n#include \"assets/embedded_artwork.h\"\n\n"
        "namespace vessilo {\nnamespace {\n";
    // Collects one name test per picture for EmbeddedArtwork's body.
    std::string table;
    for (const Picture& picture : pictures) {
        std::vector<unsigned char> png;
        // A failure stops the run with exit code 1. The source file is written only at the end, so
        // it is not replaced, though PNGs written before the failure remain.
        if (!WritePng(picture.canvas, picture.alpha, png)) {
            std::fprintf(stderr, "draw_artwork: cannot encode %s\n", picture.name);
            return 1;
        }
        std::ofstream file(folder + "/" + picture.name + ".png", std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        // The check comes after the write, so a file that could not be opened fails here too.
        if (!file) {
            std::fprintf(stderr, "draw_artwork: cannot write %s.png\n", picture.name);
            return 1;
        }
        source += "const unsigned char k_" + std::string(picture.name) + "[] = {";
        // Twenty bytes per line, each followed by a comma; a trailing comma is allowed in a C++
        // initializer list.
        for (size_t i = 0; i < png.size(); ++i) {
            if (i % 20 == 0) source += "\n";
            source += std::to_string(png[i]) + ",";
        }
        source += "\n};\n";
        // Generated lookup: a chain of comparisons. sizeof on each array gives its byte count,
        // because the array is defined in the same generated file.
        table += "    if (name == \"" + std::string(picture.name) + "\") return {k_" +
                 picture.name + ", sizeof k_" + picture.name + "};\n";
    }
    // For an unknown name the generated function returns the default EmbeddedFile, with null data
    // and size 0.
    source += "}  // namespace\n\nEmbeddedFile EmbeddedArtwork(const std::string& name) {\n" +
              table + "    return {};\n}\n\n}  // namespace vessilo\n";
    std::ofstream out(folder + "/embedded_artwork.cpp");
    out << source;
    // A failed open or write both leave the stream failed, giving exit code 1.
    if (!out) {
        std::fprintf(stderr, "draw_artwork: cannot write embedded_artwork.cpp\n");
        return 1;
    }
    return 0;
}
