#include "ui/headless/headless_toolkit.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace vessilo {

bool HeadlessToolkit::OpenWindow(const std::string& title, int, int) {
    open_ = true;
    title_ = title;
    return true;
}

void HeadlessToolkit::SetWindowTitle(const std::string& title) {
    if (open_) title_ = title;
}

HeadlessToolkit::Control* HeadlessToolkit::Get(int id) {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

const HeadlessToolkit::Control* HeadlessToolkit::Get(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : &it->second;
}

const HeadlessToolkit::Control* HeadlessToolkit::Find(int id) const {
    return Get(id);
}

bool HeadlessToolkit::IsList(const Control& c) const {
    return c.kind == ControlKind::DropDown || c.kind == ControlKind::ListBox ||
           c.kind == ControlKind::CheckList || c.kind == ControlKind::ReportList;
}

void HeadlessToolkit::Create(int id, ControlKind kind, int parent, Rect rect,
                             const std::string& text) {
    if (!open_ || Exists(id)) return;
    if (parent != 0 && !Exists(parent)) return;
    Control c;
    c.kind = kind;
    c.parent = parent;
    c.rect = rect;
    c.text = text;
    controls_[id] = c;
}

void HeadlessToolkit::SetText(int id, const std::string& text) {
    if (Control* c = Get(id)) c->text = text;
}

std::string HeadlessToolkit::Text(int id) const {
    const Control* c = Get(id);
    return c ? c->text : "";
}

void HeadlessToolkit::SetVisible(int id, bool visible) {
    Control* c = Get(id);
    if (!c) return;
    // A page coming into view needs painting, as a real window would report it.
    if (visible && !c->visible && c->kind == ControlKind::Panel) repaintPending_ = true;
    c->visible = visible;
}

bool HeadlessToolkit::Visible(int id) const {
    const Control* c = Get(id);
    return c && c->visible;
}

bool HeadlessToolkit::Shown(int id) const {
    const Control* c = Get(id);
    while (c) {
        if (!c->visible) return false;
        if (c->parent == 0) return true;
        c = Get(c->parent);
    }
    return false;
}

void HeadlessToolkit::SetEnabled(int id, bool enabled) {
    if (Control* c = Get(id)) c->enabled = enabled;
}

bool HeadlessToolkit::Enabled(int id) const {
    const Control* c = Get(id);
    return c && c->enabled;
}

void HeadlessToolkit::Move(int id, Rect rect) {
    if (Control* c = Get(id)) c->rect = rect;
}

void HeadlessToolkit::SetFont(int id, FontSpec font) {
    if (Control* c = Get(id)) c->font = font;
}

void HeadlessToolkit::SetColours(int id, Rgb text, Rgb background, bool defaultBackground) {
    if (Control* c = Get(id)) {
        c->textColour = text;
        c->background = background;
        c->defaultBackground = defaultBackground;
    }
}

void HeadlessToolkit::SetAlign(int id, TextAlign align) {
    if (Control* c = Get(id)) c->align = align;
}

void HeadlessToolkit::ClearRows(int id) {
    Control* c = Get(id);
    if (!c || !IsList(*c)) return;
    c->rows.clear();
    c->selected = -1;
}

void HeadlessToolkit::AddRow(int id, const std::string& text, int rowNumber) {
    Control* c = Get(id);
    if (!c || !IsList(*c)) return;
    c->rows.push_back({text, rowNumber, false});
}

int HeadlessToolkit::RowCount(int id) const {
    const Control* c = Get(id);
    return c ? static_cast<int>(c->rows.size()) : 0;
}

int HeadlessToolkit::RowNumber(int id, int index) const {
    const Control* c = Get(id);
    if (!c || index < 0 || index >= static_cast<int>(c->rows.size())) return 0;
    return c->rows[index].number;
}

std::string HeadlessToolkit::RowText(int id, int index) const {
    const Control* c = Get(id);
    if (!c || index < 0 || index >= static_cast<int>(c->rows.size())) return "";
    return c->rows[index].text;
}

void HeadlessToolkit::Select(int id, int index) {
    Control* c = Get(id);
    if (!c || !IsList(*c)) return;
    c->selected = (index >= 0 && index < static_cast<int>(c->rows.size())) ? index : -1;
}

int HeadlessToolkit::SelectedIndex(int id) const {
    const Control* c = Get(id);
    return c ? c->selected : -1;
}

void HeadlessToolkit::SetChecked(int id, int index, bool checked) {
    Control* c = Get(id);
    if (!c || index < 0 || index >= static_cast<int>(c->rows.size())) return;
    c->rows[index].checked = checked;
}

bool HeadlessToolkit::Checked(int id, int index) const {
    const Control* c = Get(id);
    if (!c || index < 0 || index >= static_cast<int>(c->rows.size())) return false;
    return c->rows[index].checked;
}

void HeadlessToolkit::InsertColumn(int id, int position, const std::string& title, int width) {
    Control* c = Get(id);
    if (!c || !IsList(*c)) return;
    if (position < 0) position = 0;
    if (position > static_cast<int>(c->columns.size())) position = c->columns.size();
    c->columns.insert(c->columns.begin() + position, Column{title, width});
}

void HeadlessToolkit::RemoveColumn(int id, int position) {
    Control* c = Get(id);
    if (!c || position < 0 || position >= static_cast<int>(c->columns.size())) return;
    c->columns.erase(c->columns.begin() + position);
}

int HeadlessToolkit::ColumnCount(int id) const {
    const Control* c = Get(id);
    return c ? static_cast<int>(c->columns.size()) : 0;
}

void HeadlessToolkit::SetProgressRange(int id, int maximum) {
    Control* c = Get(id);
    if (c && c->kind == ControlKind::ProgressBar) c->progressMaximum = maximum;
}

void HeadlessToolkit::SetProgressPosition(int id, int position) {
    Control* c = Get(id);
    if (c && c->kind == ControlKind::ProgressBar) c->progressPosition = position;
}

int HeadlessToolkit::ProgressPosition(int id) const {
    const Control* c = Get(id);
    return c ? c->progressPosition : 0;
}

int HeadlessToolkit::ProgressMaximum(int id) const {
    const Control* c = Get(id);
    return c ? c->progressMaximum : 0;
}

void HeadlessToolkit::SetPicture(int id, const Image& image) {
    Control* c = Get(id);
    if (c && c->kind == ControlKind::Picture) c->picture = image;
}

Image HeadlessToolkit::DecodePng(const unsigned char* data, std::size_t size) {
    Image out;
    if (!data || size == 0) return out;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) return out;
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
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    if (width <= 0 || width > 4096 || rawHeight == 0 || rawHeight > 4096 || rawHeight < -4096 ||
        compression != 0 || (bits != 24 && bits != 8))
        return out;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    const size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    if (offset + stride * height > b.size()) return out;
    const size_t palette = 14 + header;
    out = BlankImage(width, height, path);
    for (int row = 0; row < height; ++row) {
        const size_t src = offset + stride * (rawHeight < 0 ? row : height - 1 - row);
        for (int col = 0; col < width; ++col) {
            uint8_t* d = &out.rgba[(static_cast<size_t>(row) * width + col) * 4];
            size_t px = src + static_cast<size_t>(col) * 3;
            if (bits == 8) px = palette + 4 * static_cast<size_t>(b[src + col]);
            if (px + 3 > b.size()) return Image{};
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

void HeadlessToolkit::ChooseRow(int id, int index, int kind) {
    Select(id, index);
    Push({kEventControl, id, kind});
}

Event HeadlessToolkit::WaitEvent(int ms) {
    ++waits_;
    if (beforeWait) beforeWait(*this);
    if (!queue_.empty()) {
        Event e = queue_.front();
        queue_.pop_front();
        clock_ += 1;
        return e;
    }
    // Like a real window system: painting is reported once the input queue is empty.
    if (repaintPending_ && open_) {
        repaintPending_ = false;
        clock_ += 1;
        return {kEventRepaint, 0, 0};
    }
    clock_ += ms > 0 ? static_cast<uint32_t>(ms) : 1;
    return {};
}

}  // namespace vessilo
