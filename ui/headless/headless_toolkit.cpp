/*
 * Stands in for a screen so tests can drive the wizard. Opening the window only sets a flag and a
 * title. Controls live in the shared control record, and they are made only while that flag is
 * set. Pictures, message boxes and file dialogs are stored for a test to read back, and the dialog
 * answers come from the scripted fileAnswers deque. Each WaitEvent first runs the test hook, then
 * takes one event from the queue and moves the simulated clock forward.
 */
#include "ui/headless/headless_toolkit.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace vessilo {

// The client size is ignored and opening never fails. A second call just replaces the title.
bool HeadlessToolkit::OpenWindow(const std::string& title, int, int) {
    open_ = true;
    title_ = title;
    return true;
}

// Before OpenWindow the title is not stored, so a title set that early is lost.
void HeadlessToolkit::SetWindowTitle(const std::string& title) {
    if (open_) title_ = title;
}

const HeadlessToolkit::Control* HeadlessToolkit::Find(int id) const {
    return static_cast<const Control*>(State(id));
}

void HeadlessToolkit::Create(int id, ControlKind kind, int parent, Rect rect,
                             const std::string& text) {
    // A repeated id is ignored, so the first control keeps its state. A parent must be created
    // before its children, and parent 0 (the window) needs no such check.
    if (!open_ || Exists(id)) return;
    if (parent != 0 && !Exists(parent)) return;
    Keep(std::make_unique<Control>(id, kind, parent, rect, text));
}

void HeadlessToolkit::SetPicture(int id, const Image& image) {
    auto* c = static_cast<Control*>(State(id));
    // Only Picture controls keep an image. Unknown ids and other kinds drop it without any report.
    if (c && c->kind == ControlKind::Picture) c->picture = image;
}

// Uses libpng's simplified API and gives back an empty Image (width 0) when there is no data or
// the data cannot be decoded.
Image HeadlessToolkit::DecodePng(const unsigned char* data, std::size_t size) {
    Image out;
    if (!data || size == 0) return out;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return out;
    // The format must be set before PNG_IMAGE_SIZE so that the buffer gets 4 bytes per pixel: 10x3
    // pixels give 120 bytes. A row stride of 0 means rows packed with no gap.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return out;
    }
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.rgba = std::move(pixels);
    return out;
}

Image HeadlessToolkit::LoadBmpFile(const std::string& path) {
    // Uncompressed 24-bit and 8-bit bitmaps, enough for the pictures a user may supply.
    Image out;
    // A file that cannot be read leaves b empty, so the size check below returns an empty Image.
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads little-endian, and a read past the end yields 0 instead of running out of range.
    auto u32 = [&](size_t at) -> uint32_t {
        return at + 4 <= b.size()
                   ? b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24
                   : 0;
    };
    auto u16 = [&](size_t at) -> uint32_t {
        return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0;
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return out;
    const uint32_t offset = u32(10), header = u32(14);
    const int32_t width = static_cast<int32_t>(u32(18)), rawHeight = static_cast<int32_t>(u32(22));
    const uint32_t bits = u16(28), compression = u32(30);
    // A negative height marks rows stored top-down. Each side is limited to 4096 pixels.
    if (width <= 0 || width > 4096 || rawHeight == 0 || rawHeight > 4096 || rawHeight < -4096 ||
        compression != 0 || (bits != 24 && bits != 8))
        return out;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    // Rows are padded to a multiple of 4 bytes. For width 5 at 24 bits: (120+31)/32*4 = 16 bytes
    // per row, and at 8 bits: (40+31)/32*4 = 8 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    if (offset + stride * height > b.size()) return out;
    // The palette follows the info header, which starts at byte 14 and is `header` bytes long.
    const size_t palette = 14 + header;
    out = BlankImage(width, height, path);
    for (int row = 0; row < height; ++row) {
        // A bottom-up file (rawHeight > 0) stores the bottom row first. With height 3, output row
        // 0 reads stored row 2.
        const size_t src = offset + stride * (rawHeight < 0 ? row : height - 1 - row);
        for (int col = 0; col < width; ++col) {
            uint8_t* d = &out.rgba[(static_cast<size_t>(row) * width + col) * 4];
            size_t px = src + static_cast<size_t>(col) * 3;
            // At 8 bits each byte is a palette index, and each palette entry takes 4 bytes.
            if (bits == 8) px = palette + 4 * static_cast<size_t>(b[src + col]);
            // An index that points past the file drops the whole picture, not just that pixel.
            if (px + 3 > b.size()) return Image{};
            // Each stored pixel is blue, green, red, so it is swapped into RGBA and made fully
            // opaque.
            d[0] = b[px + 2];
            d[1] = b[px + 1];
            d[2] = b[px];
            d[3] = 255;
        }
    }
    return out;
}

void HeadlessToolkit::MessageBox(const std::string& title, const std::string& text) {
    messages_.push_back({title, text});
}

std::string HeadlessToolkit::OpenFileDialog(const std::string& title, const std::string& startPath,
                                            const std::string& filter) {
    fileDialogs_.push_back({title, startPath, filter});
    if (fileAnswers.empty()) return "";
    std::string answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

// Selects first, so the wizard sees the row when it handles the event. An out-of-range index
// selects -1, but the event is still queued.
void HeadlessToolkit::ChooseRow(int id, int index, int kind) {
    Select(id, index);
    Push({kEventControl, id, kind});
}

Event HeadlessToolkit::WaitEvent(int ms) {
    ++waits_;
    // The hook runs before the queue is read, so an event it pushes comes back from this same
    // wait.
    if (beforeWait) beforeWait(*this);
    // Like a real window system: painting is reported once the input queue is empty, and
    // only while there is a window to paint.
    Event e;
    if ((events_.InputCount() > 0 || open_) && events_.Take(e)) {
        // A delivered event costs 1 ms of simulated time.
        clock_ += 1;
        return e;
    }
    // An empty wait lets `ms` pass, or 1 ms when ms <= 0, so polling with 0 still moves time on.
    // For example, clock 1000 and WaitEvent(50) gives 1050.
    clock_ += ms > 0 ? static_cast<uint32_t>(ms) : 1;
    return {};
}

}  // namespace vessilo
