/*
 * Puts the wizard's controls on screen with FLTK under X11. Each control is a ControlState record
 * extended with its widget; Create makes the widget through a maker chosen by kind, places it in
 * window coordinates and keeps the record. The wizard changes a record and then calls Changed,
 * which copies that change onto the widget. Widget callbacks write the user's choice back into the
 * record and queue an event, which WaitEvent hands out. The window is made by OpenWindow but only
 * shown on the first EnsureShown, which KeepOnTop and WaitEvent call.
 */
#include "ui/fltk/fltk_toolkit.h"

#include <FL/Enumerations.H>
#include <FL/Fl.H>
#include <FL/Fl_BMP_Image.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_ask.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/text/codepage1252.h"
#include "core/text/text_ops.h"

namespace vessilo {

namespace {

// The two free font slots are filled with plain and bold Arial by OpenWindow; until then they name
// no font.
constexpr Fl_Font kArial = FL_FREE_FONT;
constexpr Fl_Font kArialBold = FL_FREE_FONT + 1;
// Used for every control's label and row text until a Font change sets another size.
constexpr int kDefaultPixels = 12;

// Font points to pixels at the usual 96 dots per inch.
int Pixels(int points) {
    // Rounds to the nearest pixel: 8 points give (32 + 1) / 3 = 11, 12 points give (48 + 1) / 3 =
    // 16, 10 points give 41 / 3 = 13.
    return (points * 4 + 1) / 3;
}

Fl_Color Colour(Rgb c) {
    return fl_rgb_color(c.r, c.g, c.b);
}

// Static texts wrap inside their box.
Fl_Align TextAlignment(TextAlign align) {
    // Every case keeps the text inside the box and wrapped; only the horizontal side and the top
    // anchoring differ.
    switch (align) {
        case TextAlign::Left:
            return FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_LEFT | FL_ALIGN_TOP;
        case TextAlign::Center:
            return FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_TOP;
        case TextAlign::Right:
            return FL_ALIGN_INSIDE | FL_ALIGN_WRAP | FL_ALIGN_RIGHT | FL_ALIGN_TOP;
        case TextAlign::CenterBoth:
            break;
    }
    // CenterBoth leaves out FL_ALIGN_TOP too, so the text is centred vertically as well.
    return FL_ALIGN_INSIDE | FL_ALIGN_WRAP;
}

// 1252 text with CR or CR LF line ends to what FLTK draws: UTF-8, "\n" line ends.
std::string Utf8Lines(const std::string& text) {
    std::string lines;
    // "a\r\nb\rc" becomes "a\nb\nc": a CR LF pair or a lone CR gives one line feed, and a lone
    // "\n" is copied as it is.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            // Skips the LF of a CR LF pair so it does not add a second, empty line.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    // The conversion runs after the line ends are changed, which only touch ASCII bytes.
    return Cp1252ToUtf8(lines);
}

// Labels interpret "@" as the start of a symbol; "@@" draws one "@".
std::string LabelText(const std::string& text) {
    return ReplaceAll(Utf8Lines(text), "@", "@@");
}

// Browser lines: a line feed separates the columns; "@." ends format interpretation for
// the rest of each column.
std::string BrowserLine(const std::string& text) {
    std::string line;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        // A carriage return inside a column becomes a space. On the last column end is npos, and
        // substr clamps the length, so the rest of the text is taken.
        line += "@." + Cp1252ToUtf8(ReplaceAll(text.substr(start, end - start), "\r", " "));
        if (end == std::string::npos) break;
        // Tab is the column character that MakeBrowser sets, so "Name\nSize" becomes
        // "@.Name\t@.Size".
        line += '\t';
        start = end + 1;
    }
    return line;
}

// Menu entries treat "/", "\", "&" and a leading "_" specially.
std::string MenuText(const std::string& text) {
    std::string out;
    for (char c : Cp1252ToUtf8(text)) {
        // Every "/", "\" and "_" gets a backslash before it, not only a leading "_".
        if (c == '/' || c == '\\' || c == '_') out += '\\';
        // "&" is doubled, so "A&B" shows as written.
        if (c == '&') out += '&';
        out += c;
    }
    return out;
}

// The process ends with status 0 whatever happens, also when the display goes away.
void FatalToolkitError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    // _Exit skips atexit handlers and static destructors, so nothing runs after a display failure.
    std::_Exit(0);
}

// Set as Xlib's I/O error handler; it ends the process here.
int DisplayLost(Display*) {
    std::fprintf(stderr, "bg_vessilo: the connection to the display was lost\n");
    std::_Exit(0);
}

// Opens the display for FLTK once; false (and no fatal end) when there is none.
bool DisplayReachable() {
    // A non-null fl_display means FLTK already holds a connection.
    if (fl_display) return true;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // The display is handed to FLTK only once it has opened, so a missing display is returned as
    // false. FLTK's own opening would end through Fl::fatal instead.
    fl_open_display(display);
    return true;
}

Image ToImage(const Fl_Image& source) {
    Image out;
    const int w = source.w(), h = source.h(), d = source.d();
    // Rejects sizes, depths and data that the loops below could not read. The empty Image is
    // returned instead.
    if (w <= 0 || h <= 0 || d < 1 || d > 4 || source.count() < 1 || !source.data()[0]) return out;
    // A zero line length means rows are packed: a 2 pixel wide image of depth 3 has rows 6 bytes
    // apart.
    const int ld = source.ld() ? source.ld() : w * d;
    const unsigned char* pixels = reinterpret_cast<const unsigned char*>(source.data()[0]);
    out = BlankImage(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* s = pixels + y * ld + x * d;
            uint8_t* t = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Depths 1 and 2 are grey, with alpha in the second byte for depth 2. The grey value
            // fills all three colour channels.
            if (d <= 2) {
                t[0] = t[1] = t[2] = s[0];
                t[3] = d == 2 ? s[1] : 255;
            } else {
                t[0] = s[0];
                t[1] = s[1];
                t[2] = s[2];
                // Depth 3 has no alpha, so the pixel is made opaque.
                t[3] = d == 4 ? s[3] : 255;
            }
        }
    }
    return out;
}

}  // namespace

// The toolkit's own record per control: the ControlState fields plus the widgets and data that
// FLTK needs.
struct FltkToolkit::Control : ControlState {
    using ControlState::ControlState;
    // Only the picture image is owned here; the widgets go with the window's tree.
    ~Control() override { delete image; }
    FltkToolkit* owner = nullptr;
    Fl_Widget* widget = nullptr;  // owned by the window's widget tree
    // Set only for a check list, whose widget is the group holding header and checks.
    Fl_Check_Browser* checks = nullptr;
    Fl_Box* header = nullptr;
    // Kept in the record rather than in a local so the array handed to the browser lives as long
    // as the control.
    std::vector<int> columnWidths;  // zero-terminated, as the browser wants it
    Fl_RGB_Image* image = nullptr;
};

class WizardWindowWidget final : public Fl_Double_Window {
  public:
    // Holds the toolkit so that draw can report repaints to it.
    WizardWindowWidget(FltkToolkit* owner, int w, int h) : Fl_Double_Window(w, h), owner_(owner) {}
    void draw() override {
        // A full paint (first show, exposure) is reported as a repaint event.
        if (damage() & FL_DAMAGE_ALL) owner_->MarkRepaint();
        Fl_Double_Window::draw();
    }

  private:
    FltkToolkit* owner_;
};

// Lets the header name the window only as an incomplete type. shown keeps EnsureShown to a single
// show.
struct FltkToolkit::WindowHolder {
    WizardWindowWidget* window = nullptr;
    bool shown = false;
};

namespace {

using Control = FltkToolkit::Control;

// A control's place in window coordinates.
struct Box {
    int x, y, w, h;
};

// A panel's controls are placed relative to the panel; the window's own relative to it.
Box WindowBox(const Fl_Group* group, const Fl_Group* window, Rect rect) {
    // Example: a panel at (140, 10) and a child rect at (12, 20) give (152, 30) in the window; a
    // control placed on the window keeps its rect.
    const int ox = group == window ? 0 : group->x();
    const int oy = group == window ? 0 : group->y();
    return {ox + rect.x, oy + rect.y, rect.w, rect.h};
}

// The widgets' callbacks: they note what the user chose in the control's record and queue
// the event; the wizard reads it from WaitEvent.
void QueueClick(Fl_Widget*, void* data) {
    // data is the Control record given at callback registration. Its heap address stays the same
    // after Create moves the unique_ptr into Keep.
    auto* control = static_cast<Control*>(data);
    control->owner->Queue({kEventControl, control->id, kKindClick});
}

void QueueChoice(Fl_Widget* widget, void* data) {
    auto* control = static_cast<Control*>(data);
    control->selected = static_cast<Fl_Choice*>(widget)->value();
    control->owner->Queue({kEventControl, control->id, kKindSelectionChange});
}

void QueueBrowserClick(Fl_Widget* widget, void* data) {
    auto* control = static_cast<Control*>(data);
    // Browser rows count from 1 and 0 means no row, so selected becomes -1 when nothing is chosen.
    control->selected = static_cast<Fl_Browser*>(widget)->value() - 1;
    // event_clicks above zero means this release finished a double click.
    const int kind = Fl::event_clicks() > 0 ? kKindDoubleClick : kKindClick;
    control->owner->Queue({kEventControl, control->id, kind});
}

void QueueCheck(Fl_Widget* widget, void* data) {
    auto* control = static_cast<Control*>(data);
    auto* checks = static_cast<Fl_Check_Browser*>(widget);
    // The callback does not say which box changed, so every row's state is read back; rows and
    // check browser lines share order, offset by one.
    for (size_t i = 0; i < control->rows.size(); ++i)
        control->rows[i].checked = checks->checked(static_cast<int>(i) + 1) != 0;
    control->selected = checks->value() - 1;
    control->owner->Queue({kEventControl, control->id, kKindClick});
}

// One maker for each kind of control: it makes the widget (and, for a check list, the
// parts the control keeps) without adding it to a group.
Fl_Widget* MakeButton(Control& c, Box b) {
    // Widgets are made while no group is current, so each one is added by Create alone.
    auto* button = new Fl_Button(b.x, b.y, b.w, b.h);
    button->callback(QueueClick, &c);
    return button;
}

Fl_Widget* MakeStaticText(Control&, Box b) {
    auto* box = new Fl_Box(b.x, b.y, b.w, b.h);
    box->box(FL_NO_BOX);
    box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_WRAP);
    return box;
}

Fl_Widget* MakePicture(Control&, Box b) {
    auto* box = new Fl_Box(b.x, b.y, b.w, b.h);
    box->box(FL_NO_BOX);
    box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_CLIP);
    return box;
}

Fl_Widget* MakePanel(Control&, Box b) {
    auto* panel = new Fl_Group(b.x, b.y, b.w, b.h);
    // end closes the group at once so later widgets do not fall into it. clip_children keeps
    // children drawn inside the panel.
    panel->end();
    panel->resizable(nullptr);
    panel->clip_children(1);
    return panel;
}

Fl_Widget* MakeFrame(Control&, Box b) {
    auto* box = new Fl_Box(b.x, b.y, b.w, b.h);
    box->box(FL_ENGRAVED_FRAME);
    box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_TOP);
    return box;
}

Fl_Widget* MakeDropDown(Control& c, Box b) {
    auto* choice = new Fl_Choice(b.x, b.y, b.w, b.h);
    choice->callback(QueueChoice, &c);
    choice->textfont(kArial);
    choice->textsize(kDefaultPixels);
    choice->down_box(FL_BORDER_BOX);
    return choice;
}

// A list box and a report list: both keep one selected row.
Fl_Widget* MakeBrowser(Control& c, Box b) {
    // Both kinds end up as hold browsers: a ListBox by its class, a ReportList through the type
    // call below.
    Fl_Browser* browser = c.kind == ControlKind::ListBox ? new Fl_Hold_Browser(b.x, b.y, b.w, b.h)
                                                         : new Fl_Browser(b.x, b.y, b.w, b.h);
    if (c.kind == ControlKind::ReportList) browser->type(FL_HOLD_BROWSER);
    browser->textfont(kArial);
    browser->textsize(kDefaultPixels);
    browser->color(FL_WHITE);
    browser->column_char('\t');
    // The callback fires on every release, even when the selection stays the same. Clicks and
    // double clicks on the selected row are therefore queued too.
    browser->when(FL_WHEN_RELEASE_ALWAYS);
    browser->callback(QueueBrowserClick, &c);
    return browser;
}

// A group of a header (the first column's title) over a check browser.
Fl_Widget* MakeCheckList(Control& c, Box b) {
    auto* group = new Fl_Group(b.x, b.y, b.w, b.h);
    // The header is 20 pixels tall and the check browser takes the rest of the height below it.
    c.header = new Fl_Box(b.x, b.y, b.w, 20);
    c.header->box(FL_THIN_UP_BOX);
    c.header->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    c.header->labelfont(kArial);
    c.header->labelsize(kDefaultPixels);
    c.checks = new Fl_Check_Browser(b.x, b.y + 20, b.w, b.h - 20);
    c.checks->textfont(kArial);
    c.checks->textsize(kDefaultPixels);
    c.checks->color(FL_WHITE);
    // Changing a box fires QueueCheck at once.
    c.checks->when(FL_WHEN_CHANGED);
    c.checks->callback(QueueCheck, &c);
    group->end();
    group->resizable(nullptr);
    return group;
}

Fl_Widget* MakeProgressBar(Control&, Box b) {
    auto* progress = new Fl_Progress(b.x, b.y, b.w, b.h);
    // A 0 to 100 range until a ProgressRange change sets the control's maximum.
    progress->minimum(0);
    progress->maximum(100);
    progress->value(0);
    progress->selection_color(fl_rgb_color(40, 120, 220));
    progress->color(FL_WHITE);
    progress->box(FL_DOWN_BOX);
    return progress;
}

struct WidgetMaker {
    ControlKind kind;
    Fl_Widget* (*make)(Control&, Box);
};
// Kinds missing from this table get no widget, and Create drops such a control.
constexpr WidgetMaker kWidgetMakers[] = {
    {ControlKind::PushButton, MakeButton},   {ControlKind::StaticText, MakeStaticText},
    {ControlKind::Picture, MakePicture},     {ControlKind::Panel, MakePanel},
    {ControlKind::Frame, MakeFrame},         {ControlKind::DropDown, MakeDropDown},
    {ControlKind::ListBox, MakeBrowser},     {ControlKind::ReportList, MakeBrowser},
    {ControlKind::CheckList, MakeCheckList}, {ControlKind::ProgressBar, MakeProgressBar},
};

// Null for a kind without a maker.
Fl_Widget* MakeWidget(Control& c, Box box) {
    // Linear search by kind; ListBox and ReportList share one maker.
    for (const WidgetMaker& maker : kWidgetMakers)
        if (maker.kind == c.kind) return maker.make(c, box);
    return nullptr;
}

}  // namespace

FltkToolkit::FltkToolkit() : window_(new WindowHolder) {
    // Both handlers are set before any display is opened, so every X or FLTK failure ends through
    // them.
    Fl::fatal = FatalToolkitError;
    XSetIOErrorHandler(DisplayLost);
}

FltkToolkit::~FltkToolkit() {
    if (window_->window) {
        // Hidden before deletion so the window is unmapped first.
        window_->window->hide();
        delete window_->window;  // deletes every child widget
    }
}

FltkToolkit::Control* FltkToolkit::Get(int id) {
    // The cast holds because each record kept through Create is a Control.
    return static_cast<Control*>(State(id));
}

const FltkToolkit::Control* FltkToolkit::Get(int id) const {
    return static_cast<const Control*>(State(id));
}

bool FltkToolkit::OpenWindow(const std::string& title, int clientWidth, int clientHeight) {
    // A second call changes nothing: the first window keeps its title and size.
    if (window_->window) return true;
    if (!DisplayReachable()) return false;
    Fl::scheme("gtk+");
    Fl::background(240, 240, 240);
    Fl::set_font(kArial, " Arial");
    Fl::set_font(kArialBold, "BArial");
    // Turns off the drawn keyboard focus boxes.
    Fl::visible_focus(0);
    auto* window = new WizardWindowWidget(this, clientWidth, clientHeight);
    window->end();
    // Equal minimum and maximum fix the client size, so the user cannot resize it.
    window->size_range(clientWidth, clientHeight, clientWidth, clientHeight);
    // Centred on the screen: a 1920 x 1080 screen and a 500 x 360 window give (710, 360).
    window->position((Fl::w() - clientWidth) / 2, (Fl::h() - clientHeight) / 2);
    window->callback(
        [](Fl_Widget*, void* data) {
            // Escape would close an FLTK window; only the window manager's request does.
            if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
            // Any other callback on the window is taken as a close request and queued with id 0.
            static_cast<FltkToolkit*>(data)->Queue({kEventClose, 0, 0});
        },
        this);
    window_->window = window;
    SetWindowTitle(title);
    return true;
}

bool FltkToolkit::WindowOpen() const {
    return window_->window != nullptr;
}

void FltkToolkit::SetWindowTitle(const std::string& title) {
    if (!window_->window) return;
    title_ = title;
    window_->window->copy_label(Utf8Lines(title).c_str());
}

void FltkToolkit::EnsureShown() {
    // The shown flag keeps this to the first call, even if the window is hidden later.
    if (!window_->window || window_->shown) return;
    window_->shown = true;
    window_->window->show();
    // The flush gets the window mapped, so fl_xid has an X window for KeepOnTop.
    Fl::flush();
}

void FltkToolkit::KeepOnTop() {
    if (!window_->window) return;
    EnsureShown();
    Window xid = fl_xid(window_->window);
    // Without an X window there is nothing to hint, so the call does nothing.
    if (!xid) return;
    // No close box: the window manager offers moving and minimising only.
    const long motifHints[5] = {1 /* functions */, 4 | 8 /* move, minimise */, 0, 0, 0};
    Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, xid, motif, motif, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motifHints), 5);
    // A _NET_WM_STATE request sent to the root window asks the window manager to add the above
    // state.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = XInternAtom(fl_display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False));
    event.xclient.data.l[3] = 1;
    // The two masks send the request to whatever client redirects the root window's structure,
    // which is the window manager.
    XSendEvent(fl_display, DefaultRootWindow(fl_display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(fl_display);
}

void FltkToolkit::RepaintNow() {
    if (!window_->window) return;
    // Draws all pending damage at once instead of waiting for the event loop.
    Fl::flush();
}

Fl_Group* FltkToolkit::ParentGroup(int parent) {
    // Parent 0 is the window itself; any other parent must be a panel, else null.
    if (parent == 0) return window_->window;
    Control* p = Get(parent);
    if (!p || p->kind != ControlKind::Panel) return nullptr;
    return static_cast<Fl_Group*>(p->widget);
}

void FltkToolkit::Create(int id, ControlKind kind, int parent, Rect rect, const std::string& text) {
    // A duplicate id or a missing window is ignored.
    if (!window_->window || Exists(id)) return;
    Fl_Group* group = ParentGroup(parent);
    if (!group) return;
    auto control = std::make_unique<Control>(id, kind, parent, rect, text);
    Control& c = *control;
    c.owner = this;
    // Clears the current group so the new widget is not added to any open group. group->add below
    // places it.
    Fl_Group::current(nullptr);
    c.widget = MakeWidget(c, WindowBox(group, window_->window, rect));
    // No maker for this kind: the record is dropped and the id stays free.
    if (!c.widget) return;
    c.widget->labelfont(kArial);
    c.widget->labelsize(kDefaultPixels);
    group->add(c.widget);
    // The label is applied before the record is kept.
    ApplyLabel(c);
    Keep(std::move(control));
    group->redraw();
}

void FltkToolkit::ApplyLabel(Control& c) {
    switch (c.kind) {
        // Only these kinds show the control's text as a label; lists, drop-downs and bars show
        // rows or values instead.
        case ControlKind::PushButton:
        case ControlKind::StaticText:
        case ControlKind::Frame:
            c.widget->copy_label(LabelText(c.text).c_str());
            break;
        default:
            break;
    }
    c.widget->redraw_label();
    c.widget->redraw();
}

bool FltkToolkit::Shown(int id) const {
    const Control* c = Get(id);
    if (!c) return false;
    // The control counts as shown only if it and every group above it, the window included, are
    // visible.
    for (const Fl_Widget* w = c->widget; w; w = w->parent())
        if (!w->visible()) return false;
    return true;
}

void FltkToolkit::RebuildRows(Control& c) {
    switch (c.kind) {
        case ControlKind::DropDown: {
            auto* choice = static_cast<Fl_Choice*>(c.widget);
            choice->clear();
            for (const Control::Row& row : c.rows) choice->add(MenuText(row.text).c_str());
            // Drop-down entries count from 0 and browser rows from 1, so the same selected index
            // is set with and without the offset.
            if (c.selected >= 0) choice->value(c.selected);
            break;
        }
        case ControlKind::ListBox:
        case ControlKind::ReportList: {
            auto* browser = static_cast<Fl_Browser*>(c.widget);
            browser->clear();
            for (const Control::Row& row : c.rows) browser->add(BrowserLine(row.text).c_str());
            if (c.selected >= 0) browser->value(c.selected + 1);
            break;
        }
        case ControlKind::CheckList: {
            c.checks->clear();
            for (const Control::Row& row : c.rows)
                c.checks->add(Cp1252ToUtf8(row.text).c_str(), row.checked ? 1 : 0);
            break;
        }
        default:
            break;
    }
}

void FltkToolkit::AppendRow(Control& c) {
    // Reads the last row, so it must run after the row is added to rows, and rows must not be
    // empty.
    const std::string& text = c.rows.back().text;
    switch (c.kind) {
        case ControlKind::DropDown:
            static_cast<Fl_Choice*>(c.widget)->add(MenuText(text).c_str());
            break;
        case ControlKind::ListBox:
        case ControlKind::ReportList:
            static_cast<Fl_Browser*>(c.widget)->add(BrowserLine(text).c_str());
            break;
        case ControlKind::CheckList:
            // A newly added check row starts unchecked.
            c.checks->add(Cp1252ToUtf8(text).c_str(), 0);
            break;
        default:
            break;
    }
}

void FltkToolkit::ShowSelection(Control& c) {
    switch (c.kind) {
        case ControlKind::DropDown:
            static_cast<Fl_Choice*>(c.widget)->value(c.selected);
            break;
        case ControlKind::ListBox:
        case ControlKind::ReportList:
            // With selected at -1 the browser gets 0, which clears its selection.
            static_cast<Fl_Browser*>(c.widget)->value(c.selected + 1);
            break;
        default:
            break;
    }
}

void FltkToolkit::ShowColumns(Control& c) {
    c.columnWidths.clear();
    for (const Control::Column& column : c.columns) c.columnWidths.push_back(column.width);
    // The trailing zero ends the array for the browser: columns 120 and 80 give {120, 80, 0}.
    c.columnWidths.push_back(0);
    if (c.kind == ControlKind::ReportList || c.kind == ControlKind::ListBox)
        static_cast<Fl_Browser*>(c.widget)->column_widths(c.columnWidths.data());
    // Only a check list has a header. It shows the first column's title, with the width clipped to
    // the widget's.
    if (!c.header) return;
    if (c.columns.empty()) {
        c.header->copy_label("");
        return;
    }
    c.header->copy_label(LabelText(c.columns.front().title).c_str());
    c.header->size(std::min(c.columns.front().width, c.widget->w()), c.header->h());
}

// Copies one kind of change from the record onto the widget. Cases that redraw the window or the
// bar themselves return; the rest fall through to one redraw of the widget.
void FltkToolkit::Changed(ControlState& state, Change change, int index) {
    Control& c = static_cast<Control&>(state);
    Fl_Widget* widget = c.widget;
    switch (change) {
        case Change::Text:
            ApplyLabel(c);
            return;
        case Change::Visible:
            if (c.visible) {
                widget->show();
            } else {
                widget->hide();
            }
            if (window_->window) window_->window->redraw();
            return;
        case Change::Enabled:
            if (c.enabled) {
                widget->activate();
            } else {
                widget->deactivate();
            }
            return;
        case Change::Rect: {
            int ox = 0, oy = 0;
            Fl_Group* parent = widget->parent();
            // Undoes the panel offset as WindowBox does; controls placed on the window use their
            // rect directly.
            if (parent && parent != window_->window) {
                ox = parent->x();
                oy = parent->y();
            }
            widget->resize(ox + c.rect.x, oy + c.rect.y, c.rect.w, c.rect.h);
            if (window_->window) window_->window->redraw();
            return;
        }
        case Change::Font:
            widget->labelfont(c.font.bold ? kArialBold : kArial);
            widget->labelsize(Pixels(c.font.points));
            break;
        case Change::Colours:
            widget->labelcolor(Colour(c.textColour));
            if (c.kind == ControlKind::StaticText)
                widget->box(c.defaultBackground ? FL_NO_BOX : FL_FLAT_BOX);
            if (!c.defaultBackground) widget->color(Colour(c.background));
            break;
        case Change::Align:
            // Only static texts take an alignment; other kinds keep the one their maker set.
            if (c.kind != ControlKind::StaticText) return;
            widget->align(TextAlignment(c.align));
            break;
        case Change::RowsCleared:
            RebuildRows(c);
            break;
        case Change::RowAdded:
            AppendRow(c);
            break;
        case Change::Selection:
            ShowSelection(c);
            break;
        case Change::Check:
            // index counts from 0 and check browser lines from 1.
            if (c.checks) c.checks->checked(index + 1, c.rows[index].checked ? 1 : 0);
            break;
        case Change::ColumnInserted:
        case Change::ColumnRemoved:
            ShowColumns(c);
            break;
        case Change::ProgressRange:
        case Change::ProgressPosition: {
            auto* progress = static_cast<Fl_Progress*>(widget);
            // Range and position are written together, so either change leaves the bar's maximum
            // and value in step.
            progress->maximum(static_cast<float>(c.BarMaximum()));
            progress->value(static_cast<float>(c.BarPosition()));
            return;
        }
    }
    widget->redraw();
}

void FltkToolkit::SetPicture(int id, const Image& image) {
    Control* c = Get(id);
    if (!c || c->kind != ControlKind::Picture) return;
    // The old image is deleted only after the widget points to the new one or to none.
    Fl_RGB_Image* old = c->image;
    c->image = nullptr;
    if (!image.Empty()) {
        auto* pixels = new unsigned char[image.rgba.size()];
        std::memcpy(pixels, image.rgba.data(), image.rgba.size());
        // The pixels are copied, so the caller's Image may go. alloc_array makes the FLTK image
        // free the copy.
        c->image = new Fl_RGB_Image(pixels, image.width, image.height, 4);
        c->image->alloc_array = 1;
    }
    // An empty Image leaves the picture blank.
    c->widget->image(c->image);
    c->widget->redraw();
    delete old;
}

Image FltkToolkit::DecodePng(const unsigned char* data, std::size_t size) {
    // The 64 MiB cap also keeps the size within the int that Fl_PNG_Image takes.
    if (!data || size == 0 || size > 64u * 1024 * 1024) return {};
    // A null name with a buffer makes FLTK decode from memory rather than from a file.
    Fl_PNG_Image png(nullptr, data, static_cast<int>(size));
    if (png.fail()) return {};
    return ToImage(png);
}

Image FltkToolkit::LoadBmpFile(const std::string& path) {
    Fl_BMP_Image bmp(path.c_str());
    if (bmp.fail()) return {};
    return ToImage(bmp);
}

void FltkToolkit::MessageBox(const std::string& title, const std::string& text) {
    // Works without the window; with no display the message goes to stderr instead.
    if (!DisplayReachable()) {
        std::fprintf(stderr, "%s: %s\n", Utf8Lines(title).c_str(), Utf8Lines(text).c_str());
        return;
    }
    fl_message_hotspot(0);  // centred on the screen, not under the pointer
    fl_message_title(Utf8Lines(title).c_str());
    fl_message("%s", Utf8Lines(text).c_str());
}

std::string FltkToolkit::OpenFileDialog(const std::string& title, const std::string& startPath,
                                        const std::string& filter) {
    if (!window_->window) return "";
    Fl_Native_File_Chooser chooser;
    chooser.type(Fl_Native_File_Chooser::BROWSE_FILE);
    chooser.title(Utf8Lines(title).c_str());
    // "description|pattern|..." becomes FLTK's "description\tpattern\n..."
    std::string fltkFilter;
    // Fields are read in description and pattern pairs. The loop stops at the first pair where
    // both are empty.
    for (int i = 1;; i += 2) {
        const std::string description = Field(filter, i, "|");
        const std::string pattern = Field(filter, i + 1, "|");
        if (description.empty() && pattern.empty()) break;
        fltkFilter += Cp1252ToUtf8(description) + "\t" + Cp1252ToUtf8(pattern) + "\n";
    }
    if (!fltkFilter.empty()) {
        chooser.filter(fltkFilter.c_str());
        // The first filter is chosen at the start.
        chooser.filter_value(0);
    }
    if (!startPath.empty()) {
        const std::string start = Cp1252ToUtf8(startPath);
        const size_t slash = start.find_last_of("/\\");
        if (slash != std::string::npos) chooser.directory(start.substr(0, slash).c_str());
        // "C:\dir\a.bmp" starts in "C:\dir" with "a.bmp" filled in. A path with no separator is
        // taken whole as the file name.
        chooser.preset_file(start.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    }
    // Cancel, an error or no chosen file all give an empty string.
    if (chooser.show() != 0 || !chooser.filename()) return "";
    return Utf8To1252(chooser.filename());
}

Event FltkToolkit::WaitEvent(int ms) {
    EnsureShown();
    using Clock = std::chrono::steady_clock;
    // A negative wait is treated as zero.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
    // Handles events already pending, so a zero wait still picks up queued input.
    Fl::check();
    while (!events_.Ready()) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) break;
        // Waits only for the time left before the deadline, so callbacks that queue nothing do not
        // stretch the wait.
        Fl::wait(left);
    }
    Event event;
    // If the deadline passed with nothing queued, the default-made event is returned as Take
    // leaves it.
    events_.Take(event);
    return event;
}

void FltkToolkit::ShowFaultReport(const char* report) {
    // With no report or no display nothing is shown.
    if (!report || !DisplayReachable()) return;
    fl_message_hotspot(0);
    fl_message_title("Error");
    fl_message("%s", Utf8Lines(report).c_str());
}

}  // namespace vessilo
