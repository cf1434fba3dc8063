/*
 * Puts the toolkit interface onto Win32 windows and common controls. Each control's record is kept
 * through State, Keep and Controls; after a record changes, Changed copies the new value onto the
 * native window. Native messages travel WindowProc or PictureProc → ControlMessage → HandleMessage
 * through the global g_toolkit, which turns them into queued Events; WaitEvent pumps the message
 * loop and hands those events out one at a time. Pictures are stored already blended over the
 * window colour, and texts without a background of their own repaint the pictures of their page
 * beneath them.
 */
#include "ui/win32/win32_toolkit.h"

// The wide API throughout; the toolkit interface's MessageBox hides the system's macro.
#include <windows.h>
#undef MessageBox
#include <commctrl.h>
#include <commdlg.h>
#include <wincodec.h>

#include <algorithm>
#include <vector>

#include "platform/win32/encoding.h"

namespace vessilo {

namespace {

// Class names that OpenWindow registers. Panels use the same procedure as the window, so
// notifications from controls inside a panel still reach HandleMessage. Pictures use PictureProc
// and paint from their stored pixels.
const wchar_t kWindowClass[] = L"VessiloWizard";
const wchar_t kPanelClass[] = L"VessiloPanel";
const wchar_t kPictureClass[] = L"VessiloPicture";
constexpr int kCheckListHeader = 20;

// Set by the constructor and cleared by the destructor only while it still points at that object.
// The window procedures have no other way to reach the toolkit, so any message arriving while it
// is null gets only default handling.
Win32Toolkit* g_toolkit = nullptr;

// 1252 text with CR or LF line ends as the controls want it: UTF-16 with CR LF.
std::wstring WideLines(const std::string& text) {
    // Every CR, LF or CR LF becomes one CR LF, so "a\rb\nc\r\nd" turns into "a\r\nb\r\nc\r\nd".
    // The skip of the LF after a CR keeps a CR LF pair from doubling.
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    return win32::WideFromAnsi(lines);
}

COLORREF Colour(Rgb c) {
    return RGB(c.r, c.g, c.b);
}

// With LVS_EX_CHECKBOXES the list view draws state image 1 as an empty box and 2 as a ticked one.
// NotifyEvent reads back this same state image.
void ShowCheck(HWND list, int index, bool checked) {
    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
}

// A path the program can use: its short form where the long name is not Windows-1252.
std::string ProgramTextOfPath(const std::wstring& path) {
    // A long name that fits Windows-1252 is converted directly. Otherwise the short 8.3 form is
    // tried, because it uses only characters the program's text can hold.
    if (!win32::FitsAnsi(path)) {
        wchar_t shortPath[MAX_PATH * 2];
        const DWORD n = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH * 2);
        // GetShortPathNameW returns 0 on failure and the needed size when the buffer is too small,
        // so only a result below the buffer size is a finished path. In every other case the long
        // path is converted as it is.
        if (n > 0 && n < MAX_PATH * 2) return win32::AnsiFromWide(std::wstring(shortPath, n));
    }
    return win32::AnsiFromWide(path);
}

}  // namespace

// The native side of one control record. It is owned by the record store after Create and is
// deleted together with its brush.
struct Win32Toolkit::Control : ControlState {
    using ControlState::ControlState;
    ~Control() override {
        if (backBrush) DeleteObject(backBrush);
    }
    HWND hwnd = nullptr;
    // Set by the first SetColours call. Until then, ControlColours leaves the text colour to
    // Windows.
    bool ownColours = false;
    // Owned by this control. It is null while the default background is kept, and ShowColours
    // replaces it on every colour change.
    HBRUSH backBrush = nullptr;
    // A picture, blended over the window colour once, as 32-bit BGRX rows from the top.
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::vector<uint8_t> pixels;
    // Set while the program itself writes rows, selection or checks into the native list.
    // HandleMessage drops WM_COMMAND and WM_NOTIFY from the control meanwhile, so those writes
    // never come back as user events.
    bool filling = false;  // rows being set by the program: no events
};

// Process-wide Win32 resources. The destructor releases the fonts, the imaging factory and COM.
struct Win32Toolkit::Native {
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    bool shown = false;
    bool comReady = false;
    IWICImagingFactory* imaging = nullptr;
    // Fonts cached by (points, bold). Every control with the same spec shares one HFONT, and each
    // is deleted only in the destructor.
    std::map<std::pair<int, bool>, HFONT> fonts;
    // Maps each created control's window to its record. This lets messages, which carry only a
    // window handle, find their control.
    std::map<HWND, Control*> byWindow;
    // A system colour brush. It is not deleted, and fills the window, panels and the areas behind
    // pictures and transparent texts.
    HBRUSH windowBrush = nullptr;

    // A negative height asks for a character height in pixels. Eight points on a 96-dpi screen
    // gives -MulDiv(8, 96, 72) = -11.
    HFONT Font(FontSpec spec) {
        const auto key = std::make_pair(spec.points, spec.bold);
        auto found = fonts.find(key);
        if (found != fonts.end()) return found->second;
        HDC screen = GetDC(nullptr);
        const int height = -MulDiv(spec.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
        ReleaseDC(nullptr, screen);
        HFONT font = CreateFontW(height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                 FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
        fonts[key] = font;
        return font;
    }

    // Takes the first frame, converts it to 32-bit RGBA and copies it into a new Image. Sides
    // outside 1..16384, or any failing step, give an empty Image; the interfaces obtained are
    // released either way.
    Image Decode(IWICBitmapDecoder* decoder) {
        Image out;
        IWICBitmapFrameDecode* frame = nullptr;
        IWICBitmapSource* converted = nullptr;
        UINT w = 0, h = 0;
        if (SUCCEEDED(decoder->GetFrame(0, &frame)) &&
            SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat32bppRGBA, frame, &converted)) &&
            SUCCEEDED(converted->GetSize(&w, &h)) && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
            out = BlankImage(static_cast<int>(w), static_cast<int>(h));
            // The stride is w * 4 bytes per row. The buffer size passed is that of the blank
            // image, so a copy larger than the image fails instead of overrunning.
            if (FAILED(converted->CopyPixels(nullptr, w * 4, static_cast<UINT>(out.rgba.size()),
                                             out.rgba.data())))
                out = Image();
        }
        if (converted) converted->Release();
        if (frame) frame->Release();
        return out;
    }
};

namespace {

// Messages of the controls reach the window or the panel holding them; both hand them on.
LRESULT ControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

// Used by the top-level window and by panels. A message that HandleMessage does not mark handled
// falls through to DefWindowProcW.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    const LRESULT result = ControlMessage(hwnd, message, wParam, lParam, handled);
    if (handled) return result;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Only WM_PAINT is routed to the toolkit, which draws the stored pixels.
LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        bool handled = false;
        ControlMessage(hwnd, message, wParam, lParam, handled);
        if (handled) return 0;
    }
    // Background erasing is skipped, since PaintPicture fills the whole client area itself.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

// List view, progress and standard control classes must be registered before Create makes such
// windows. COM is needed later for WIC decoding.
Win32Toolkit::Win32Toolkit() : native_(new Native) {
    g_toolkit = this;
    native_->instance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX common{sizeof common,
                                ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&common);
    // CoInitializeEx reporting S_FALSE also counts as success. The destructor calls CoUninitialize
    // only when this flag is set.
    native_->comReady = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    native_->windowBrush = GetSysColorBrush(COLOR_BTNFACE);
}

// The window is destroyed first, while the fonts it uses still exist. The imaging factory is
// released before COM shuts down.
Win32Toolkit::~Win32Toolkit() {
    if (native_->window) DestroyWindow(native_->window);
    for (auto& font : native_->fonts) DeleteObject(font.second);
    if (native_->imaging) native_->imaging->Release();
    if (native_->comReady) CoUninitialize();
    if (g_toolkit == this) g_toolkit = nullptr;
}

Win32Toolkit::Control* Win32Toolkit::Get(int id) {
    return static_cast<Control*>(State(id));
}

// A second call returns true and keeps the existing window and title.
bool Win32Toolkit::OpenWindow(const std::string& title, int clientWidth, int clientHeight) {
    if (native_->window) return true;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = native_->instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = native_->windowBrush;
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    windowClass.lpszClassName = kWindowClass;
    // The panel class keeps the window's procedure and background. The picture class swaps in
    // PictureProc and has no background brush.
    RegisterClassExW(&windowClass);
    windowClass.lpszClassName = kPanelClass;
    windowClass.style = 0;
    RegisterClassExW(&windowClass);
    windowClass.lpfnWndProc = PictureProc;
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = kPictureClass;
    RegisterClassExW(&windowClass);

    // A fixed size: no sizing border, no maximise box.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    // The requested size is the client area. AdjustWindowRectEx grows it by the caption and
    // borders of this style to get the outer size.
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    // Centred on the primary screen. A 1920-pixel screen and a 506-pixel outer width give x = 707.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    native_->window = CreateWindowExW(0, kWindowClass, WideLines(title).c_str(), style, x, y, w, h,
                                      nullptr, nullptr, native_->instance, nullptr);
    if (!native_->window) return false;
    title_ = title;
    return true;
}

bool Win32Toolkit::WindowOpen() const {
    return native_->window != nullptr;
}

void Win32Toolkit::SetWindowTitle(const std::string& title) {
    if (!native_->window) return;
    title_ = title;
    SetWindowTextW(native_->window, WideLines(title).c_str());
}

// The window stays hidden until the first KeepOnTop or WaitEvent. Controls created before then
// appear together with it.
void Win32Toolkit::EnsureShown() {
    if (!native_->window || native_->shown) return;
    native_->shown = true;
    ShowWindow(native_->window, SW_SHOWNORMAL);
    UpdateWindow(native_->window);
}

void Win32Toolkit::KeepOnTop() {
    if (!native_->window) return;
    EnsureShown();
    // No close box: the user leaves through the wizard's own buttons.
    EnableMenuItem(GetSystemMenu(native_->window, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // HWND_TOPMOST keeps the window above non-topmost windows. The NOMOVE and NOSIZE flags make
    // the zero position and size be ignored.
    SetWindowPos(native_->window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Win32Toolkit::RepaintNow() {
    if (!native_->window) return;
    // RDW_UPDATENOW paints the invalid parts of the window and all its children at once, instead
    // of waiting for WM_PAINT from the loop.
    RedrawWindow(native_->window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Win32Toolkit::Create(int id, ControlKind kind, int parent, Rect rect,
                          const std::string& text) {
    // Controls exist only inside an open window, and a taken number leaves the existing control
    // untouched.
    if (!native_->window || Exists(id)) return;
    HWND parentWindow = native_->window;
    if (parent != 0) {
        Control* p = Get(parent);
        // Only a Panel record is accepted as parent here. Any other parent number, including one
        // that does not exist, ends the call with nothing created.
        if (!p || p->kind != ControlKind::Panel) return;
        parentWindow = p->hwnd;
    }
    // Built before the native window, so an early return drops it and the number stays free.
    auto control = std::make_unique<Control>(id, kind, parent, rect, text);
    Control& c = *control;
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    const wchar_t* windowClass = L"STATIC";
    DWORD style = child;
    DWORD exStyle = 0;
    int height = rect.h;
    std::wstring caption = WideLines(text);
    switch (kind) {
        case ControlKind::PushButton:
            windowClass = L"BUTTON";
            style |= BS_PUSHBUTTON | WS_TABSTOP | BS_MULTILINE;
            break;
        case ControlKind::StaticText:
            style |= SS_LEFT | SS_NOPREFIX;
            break;
        case ControlKind::Picture:
            windowClass = kPictureClass;
            caption.clear();
            break;
        case ControlKind::Panel:
            windowClass = kPanelClass;
            style |= WS_CLIPCHILDREN;
            exStyle = WS_EX_CONTROLPARENT;
            caption.clear();
            break;
        case ControlKind::Frame:
            windowClass = L"BUTTON";
            style |= BS_GROUPBOX;
            break;
        case ControlKind::DropDown:
            windowClass = L"COMBOBOX";
            style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
            height = rect.h + 200;  // the size of the opened list
            caption.clear();
            break;
        case ControlKind::ListBox:
            windowClass = L"LISTBOX";
            style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
            caption.clear();
            break;
        case ControlKind::CheckList:
        case ControlKind::ReportList:
            windowClass = WC_LISTVIEWW;
            style |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;
            // A report list shows its columns without titles; a check list titles its one.
            if (kind == ControlKind::ReportList) style |= LVS_NOCOLUMNHEADER;
            caption.clear();
            break;
        case ControlKind::ProgressBar:
            windowClass = PROGRESS_CLASSW;
            caption.clear();
            break;
    }
    c.hwnd = CreateWindowExW(exStyle, windowClass, caption.c_str(), style, rect.x, rect.y, rect.w,
                             height, parentWindow, nullptr, native_->instance, nullptr);
    // When CreateWindowExW fails, the record is discarded and Exists stays false for this number.
    if (!c.hwnd) return;
    // Later controls lie over earlier ones, as the wizard places them (a page's background
    // picture first, its texts over it); Windows puts a new child below its siblings.
    SetWindowPos(c.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Every control starts with the default FontSpec: 8 points, not bold.
    SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(native_->Font(FontSpec())), TRUE);
    if (kind == ControlKind::CheckList || kind == ControlKind::ReportList) {
        DWORD extended = LVS_EX_FULLROWSELECT;
        if (kind == ControlKind::CheckList) extended |= LVS_EX_CHECKBOXES;
        SendMessageW(c.hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
    }
    // The native bar starts at 0..100 until SetProgressRange sends the record's maximum.
    if (kind == ControlKind::ProgressBar) SendMessageW(c.hwnd, PBM_SETRANGE32, 0, 100);
    // Registered in byWindow before ownership passes to Keep. Messages the new window sends from
    // now on can find its record.
    native_->byWindow[c.hwnd] = &c;
    Keep(std::move(control));
}

// The rows of a list control, filled anew from the control's own record of them, with its
// selection.
void Win32Toolkit::FillRows(Control& c) {
    // Each clear and each added row rebuilds the whole native list from the record. The native
    // rows therefore always match c.rows in order, and row index i here is row index i there.
    c.filling = true;
    switch (c.kind) {
        case ControlKind::DropDown:
            SendMessageW(c.hwnd, CB_RESETCONTENT, 0, 0);
            for (const Control::Row& row : c.rows)
                SendMessageW(c.hwnd, CB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(win32::WideFromAnsi(row.text).c_str()));
            break;
        case ControlKind::ListBox:
            SendMessageW(c.hwnd, LB_RESETCONTENT, 0, 0);
            for (const Control::Row& row : c.rows)
                SendMessageW(c.hwnd, LB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(win32::WideFromAnsi(row.text).c_str()));
            break;
        case ControlKind::CheckList:
        case ControlKind::ReportList: {
            SendMessageW(c.hwnd, LVM_DELETEALLITEMS, 0, 0);
            for (size_t i = 0; i < c.rows.size(); ++i) {
                const std::string& text = c.rows[i].text;
                // A line feed separates the columns of a row.
                size_t start = 0;
                // The row text is cut at each line feed. "a\nb\nc" inserts item "a" and sets
                // sub-items 1 and 2 to "b" and "c"; a text without a line feed fills column 0
                // only.
                for (int column = 0;; ++column) {
                    const size_t end = text.find('\n', start);
                    std::wstring cell = win32::WideFromAnsi(
                        text.substr(start, end == std::string::npos ? end : end - start));
                    // A stray CR would show in the cell, so it becomes a space.
                    std::replace(cell.begin(), cell.end(), L'\r', L' ');
                    LVITEMW item{};
                    item.mask = LVIF_TEXT;
                    item.iItem = static_cast<int>(i);
                    item.iSubItem = column;
                    item.pszText = &cell[0];
                    if (column == 0) {
                        // Column 0 creates the row and later columns set its sub-item texts.
                        // LVM_SETITEMTEXTW takes the row index in wParam.
                        SendMessageW(c.hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
                    } else {
                        SendMessageW(c.hwnd, LVM_SETITEMTEXTW, i, reinterpret_cast<LPARAM>(&item));
                    }
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
                if (c.kind == ControlKind::CheckList)
                    ShowCheck(c.hwnd, static_cast<int>(i), c.rows[i].checked);
            }
            break;
        }
        default:
            break;
    }
    // Also clears the filling flag set above.
    ShowSelection(c);
}

void Win32Toolkit::ShowSelection(Control& c) {
    // Selection writes make combo boxes, list boxes and list views report changes. The flag keeps
    // those out of the event queue.
    c.filling = true;
    switch (c.kind) {
        case ControlKind::DropDown:
            // A selection of -1, cast to WPARAM, clears the visible entry of a drop-down or list
            // box.
            SendMessageW(c.hwnd, CB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
            break;
        case ControlKind::ListBox:
            SendMessageW(c.hwnd, LB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
            break;
        case ControlKind::CheckList:
        case ControlKind::ReportList: {
            LVITEMW state{};
            state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            // Row index -1 applies the zero state to every row, so all rows lose selection and
            // focus before the recorded row, if any, gets both.
            SendMessageW(c.hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(&state));
            if (c.selected >= 0) {
                state.state = LVIS_SELECTED | LVIS_FOCUSED;
                SendMessageW(c.hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(c.selected),
                             reinterpret_cast<LPARAM>(&state));
            }
            break;
        }
        default:
            break;
    }
    c.filling = false;
}

void Win32Toolkit::ShowColours(Control& c) {
    // Colours for most kinds are applied later, through ControlColours answering WM_CTLCOLOR
    // messages. This brush is what that answer returns.
    c.ownColours = true;
    if (c.backBrush) DeleteObject(c.backBrush);
    c.backBrush = c.defaultBackground ? nullptr : CreateSolidBrush(Colour(c.background));
    // List views ignore WM_CTLCOLOR and take their colours by message instead. With the default
    // background, only the text colour changes.
    if (c.kind == ControlKind::CheckList || c.kind == ControlKind::ReportList) {
        SendMessageW(c.hwnd, LVM_SETTEXTCOLOR, 0, Colour(c.textColour));
        if (!c.defaultBackground) {
            SendMessageW(c.hwnd, LVM_SETBKCOLOR, 0, Colour(c.background));
            SendMessageW(c.hwnd, LVM_SETTEXTBKCOLOR, 0, Colour(c.background));
        }
    }
    InvalidateRect(c.hwnd, nullptr, TRUE);
}

// Called with a record that already holds the new value. Copies that one aspect onto the native
// window; `index` names the row or column for row, check and column changes.
void Win32Toolkit::Changed(ControlState& state, Change change, int index) {
    Control& c = static_cast<Control&>(state);
    switch (change) {
        case Change::Text:
            // Lists, pictures, panels and bars show no caption, so a text change alters only their
            // record.
            if (c.kind == ControlKind::PushButton || c.kind == ControlKind::StaticText ||
                c.kind == ControlKind::Frame)
                SetWindowTextW(c.hwnd, WideLines(c.text).c_str());
            break;
        case Change::Visible:
            // SW_SHOWNA shows the control without activating it, so showing a page does not move
            // focus.
            ShowWindow(c.hwnd, c.visible ? SW_SHOWNA : SW_HIDE);
            break;
        case Change::Enabled:
            EnableWindow(c.hwnd, c.enabled ? TRUE : FALSE);
            break;
        case Change::Rect: {
            // Drop-downs keep the extra 200 pixels for the opened list, as in Create.
            const int height = c.kind == ControlKind::DropDown ? c.rect.h + 200 : c.rect.h;
            MoveWindow(c.hwnd, c.rect.x, c.rect.y, c.rect.w, height, TRUE);
            break;
        }
        case Change::Font:
            SendMessageW(c.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(native_->Font(c.font)), TRUE);
            break;
        case Change::Colours:
            ShowColours(c);
            break;
        case Change::Align: {
            if (c.kind != ControlKind::StaticText) break;
            LONG_PTR style = GetWindowLongPtrW(c.hwnd, GWL_STYLE);
            // The alignment bits are cleared first, because SS_LEFT, SS_CENTER and SS_RIGHT are
            // values inside SS_TYPEMASK, not separate flags. SS_CENTERIMAGE adds vertical centring
            // for CenterBoth.
            style &= ~static_cast<LONG_PTR>(SS_TYPEMASK | SS_CENTERIMAGE);
            switch (c.align) {
                case TextAlign::Left:
                    style |= SS_LEFT;
                    break;
                case TextAlign::Center:
                    style |= SS_CENTER;
                    break;
                case TextAlign::Right:
                    style |= SS_RIGHT;
                    break;
                case TextAlign::CenterBoth:
                    style |= SS_CENTER | SS_CENTERIMAGE;
                    break;
            }
            SetWindowLongPtrW(c.hwnd, GWL_STYLE, style);
            InvalidateRect(c.hwnd, nullptr, TRUE);
            break;
        }
        // Clearing and adding both rebuild the native list in full, with checks and selection,
        // from the record.
        case Change::RowsCleared:
        case Change::RowAdded:
            FillRows(c);
            break;
        case Change::Selection:
            ShowSelection(c);
            break;
        case Change::Check:
            if (c.kind != ControlKind::CheckList) break;
            c.filling = true;
            // `index` must name an existing row of the record, since it indexes c.rows directly.
            ShowCheck(c.hwnd, index, c.rows[index].checked);
            c.filling = false;
            break;
        case Change::ColumnInserted: {
            if (c.kind != ControlKind::CheckList && c.kind != ControlKind::ReportList) break;
            std::wstring caption = win32::WideFromAnsi(c.columns[index].title);
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            column.fmt = LVCFMT_LEFT;
            column.cx = c.columns[index].width;
            column.pszText = &caption[0];
            // The column goes in at the record's position, with its title and width taken from the
            // record.
            SendMessageW(c.hwnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&column));
            break;
        }
        case Change::ColumnRemoved:
            if (c.kind == ControlKind::CheckList || c.kind == ControlKind::ReportList)
                SendMessageW(c.hwnd, LVM_DELETECOLUMN, static_cast<WPARAM>(index), 0);
            break;
        case Change::ProgressRange:
            // The position is sent again after the range changes, so the bar shows the record's
            // position within the new range.
            SendMessageW(c.hwnd, PBM_SETRANGE32, 0, c.BarMaximum());
            SendMessageW(c.hwnd, PBM_SETPOS, c.BarPosition(), 0);
            break;
        case Change::ProgressPosition:
            SendMessageW(c.hwnd, PBM_SETPOS, c.BarPosition(), 0);
            break;
    }
}

// Queues a repaint event, as WM_PAINT on the window does.
void Win32Toolkit::PageAppears() {
    events_.MarkRepaint();
}

void Win32Toolkit::SetPicture(int id, const Image& image) {
    Control* c = Get(id);
    if (!c || c->kind != ControlKind::Picture) return;
    // An empty image leaves a 0 by 0 picture with no pixels. PaintPicture then only fills the
    // window colour, and PaintUnderneath skips it.
    c->pictureWidth = image.Empty() ? 0 : image.width;
    c->pictureHeight = image.Empty() ? 0 : image.height;
    c->pixels.assign(static_cast<size_t>(c->pictureWidth) * c->pictureHeight * 4, 0);
    // Blended once over the window's colour, as the picture shows there.
    const COLORREF back = GetSysColor(COLOR_BTNFACE);
    const int br = GetRValue(back), bg = GetGValue(back), bb = GetBValue(back);
    // Each pixel becomes (colour * alpha + background * (255 - alpha)) / 255, written as blue,
    // green, red. With red 255, alpha 128 and a background red of 240, that gives (32640 + 30480)
    // / 255 = 247. The fourth byte stays 0.
    for (size_t i = 0; i + 3 < c->pixels.size(); i += 4) {
        const int a = image.rgba[i + 3];
        c->pixels[i + 0] = static_cast<uint8_t>((image.rgba[i + 2] * a + bb * (255 - a)) / 255);
        c->pixels[i + 1] = static_cast<uint8_t>((image.rgba[i + 1] * a + bg * (255 - a)) / 255);
        c->pixels[i + 2] = static_cast<uint8_t>((image.rgba[i + 0] * a + br * (255 - a)) / 255);
    }
    // No erase is requested; PictureProc ignores erasing and repaints the whole area.
    InvalidateRect(c->hwnd, nullptr, FALSE);
}

Image Win32Toolkit::DecodePng(const unsigned char* data, std::size_t size) {
    // Null, empty or over 64 MiB input gives an empty image without touching WIC.
    if (!data || size == 0 || size > 64u * 1024 * 1024) return {};
    // The WIC factory is created on first use and kept for later calls. Without it, both decoders
    // answer an empty image.
    if (!native_->imaging &&
        FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&native_->imaging))))
        return {};
    Image out;
    IWICStream* stream = nullptr;
    IWICBitmapDecoder* decoder = nullptr;
    if (SUCCEEDED(native_->imaging->CreateStream(&stream)) &&
        SUCCEEDED(
            stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) &&
        SUCCEEDED(native_->imaging->CreateDecoderFromStream(
            stream, &GUID_ContainerFormatPng, WICDecodeMetadataCacheOnDemand, &decoder)))
        out = native_->Decode(decoder);
    if (decoder) decoder->Release();
    if (stream) stream->Release();
    return out;
}

Image Win32Toolkit::LoadBmpFile(const std::string& path) {
    // The path is program text and is widened as Windows-1252. The decoder is asked for the BMP
    // container only.
    if (path.empty()) return {};
    if (!native_->imaging &&
        FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&native_->imaging))))
        return {};
    Image out;
    IWICBitmapDecoder* decoder = nullptr;
    if (SUCCEEDED(native_->imaging->CreateDecoderFromFilename(
            win32::WideFromAnsi(path).c_str(), &GUID_ContainerFormatBmp, GENERIC_READ,
            WICDecodeMetadataCacheOnDemand, &decoder)))
        out = native_->Decode(decoder);
    if (decoder) decoder->Release();
    return out;
}

void Win32Toolkit::MessageBox(const std::string& title, const std::string& text) {
    // MB_TASKMODAL blocks the thread's other windows even when no window has been opened and the
    // box has no owner.
    MessageBoxW(native_->window, WideLines(text).c_str(), WideLines(title).c_str(),
                MB_OK | MB_TASKMODAL);
}

std::string Win32Toolkit::OpenFileDialog(const std::string& title, const std::string& startPath,
                                         const std::string& filter) {
    // Without an open window, no dialog is shown and the answer is the same "" as a cancel.
    if (!native_->window) return "";
    // "description|pattern|..." becomes "description\0pattern\0...\0\0".
    std::wstring filters = win32::WideFromAnsi(filter);
    // "Images|*.bmp" becomes "Images|*.bmp|" and then "Images\0*.bmp\0" plus a final "\0". An
    // empty filter leaves only that one NUL, so no filter is passed.
    if (!filters.empty() && filters.back() != L'|') filters += L'|';
    std::replace(filters.begin(), filters.end(), L'|', L'\0');
    filters += L'\0';
    std::wstring file(32768, L'\0');
    std::wstring folder;
    if (!startPath.empty()) {
        const std::wstring start = win32::WideFromAnsi(startPath);
        // "C:\x\a.bmp" opens in "C:\x" with "a.bmp" already typed. A start path without a slash is
        // taken as a name only.
        const size_t slash = start.find_last_of(L"\\/");
        if (slash != std::wstring::npos) folder = start.substr(0, slash);
        const std::wstring name = start.substr(slash == std::wstring::npos ? 0 : slash + 1);
        std::copy(name.begin(), name.begin() + std::min(name.size(), file.size() - 1),
                  file.begin());
    }
    const std::wstring caption = WideLines(title);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = native_->window;
    // A filter of one NUL means the caller gave none.
    dialog.lpstrFilter = filters.size() > 1 ? filters.c_str() : nullptr;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = &file[0];
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = caption.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return "";
    // The buffer holds the chosen path up to its first NUL. c_str cuts it there before conversion
    // to program text.
    return ProgramTextOfPath(std::wstring(file.c_str()));
}

// Only the first call shows the window. Negative `ms` counts as 0: queued messages are pumped
// once, and the call returns at once when no event results.
Event Win32Toolkit::WaitEvent(int ms) {
    EnsureShown();
    const DWORD start = GetTickCount();
    const DWORD wait = static_cast<DWORD>(std::max(ms, 0));
    for (;;) {
        MSG message;
        // Pumping stops as soon as an input event is queued, so later messages stay in the system
        // queue for the next call.
        while (events_.InputCount() == 0 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Tab and arrow keys move between the controls, as in a dialog.
            if (!native_->window || !IsDialogMessageW(native_->window, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        Event event;
        if (events_.Take(event)) return event;
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap. With ms =
        // 100 and 30 passed, the next wait is at most 70 ms.
        const DWORD passed = GetTickCount() - start;
        if (passed >= wait) return {};
        // Wakes on any new message. MWMO_INPUTAVAILABLE also wakes for input already in the queue,
        // so nothing waits behind a message seen earlier.
        MsgWaitForMultipleObjectsEx(0, nullptr, wait - passed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// Owned by whatever window is in front, since the wizard window may not exist or be usable. A null
// report shows nothing.
void Win32Toolkit::ShowFaultReport(const char* report) {
    if (!report) return;
    HWND owner = GetForegroundWindow();
    MessageBoxW(owner, WideLines(report).c_str(), L"Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

// Paints what lies under control `c`, in its coordinates. The window colour fills its area, then
// every visible, non-empty picture with the same parent is drawn over it, in record order.
void Win32Toolkit::PaintUnderneath(const Control& c, void* deviceContext) {
    HDC dc = static_cast<HDC>(deviceContext);
    RECT area{0, 0, c.rect.w, c.rect.h};
    FillRect(dc, &area, native_->windowBrush);
    for (const auto& entry : Controls()) {
        const Control& p = static_cast<const Control&>(*entry.second);
        if (p.kind != ControlKind::Picture || p.parent != c.parent || !p.visible ||
            p.pictureWidth == 0)
            continue;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = p.pictureWidth;
        info.bmiHeader.biHeight = -p.pictureHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // The picture shows no more than its control's size.
        const int w = std::min(p.pictureWidth, p.rect.w);
        const int h = std::min(p.pictureHeight, p.rect.h);
        // A picture at (0, 0) behind a text at (20, 30) is drawn at (-20, -30). The device context
        // clips it to the text's area.
        StretchDIBits(dc, p.rect.x - c.rect.x, p.rect.y - c.rect.y, w, h, 0, 0, w, h,
                      p.pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
}

// Only windows made by Create are found. The main window and the controls' own inner windows
// answer null.
Win32Toolkit::Control* Win32Toolkit::ControlOf(void* hwnd) {
    auto it = native_->byWindow.find(static_cast<HWND>(hwnd));
    return it == native_->byWindow.end() ? nullptr : it->second;
}

// Handles WM_PAINT only for picture controls. For any other window, `handled` stays false and
// default painting runs.
void Win32Toolkit::PaintPicture(void* handle, bool& handled) {
    const HWND hwnd = static_cast<HWND>(handle);
    Control* c = ControlOf(hwnd);
    if (!c || c->kind != ControlKind::Picture) return;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT area;
    GetClientRect(hwnd, &area);
    // The whole client area is filled first, so an area larger than the image shows the window
    // colour beyond it.
    FillRect(dc, &area, native_->windowBrush);
    if (c->pictureWidth > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = c->pictureWidth;
        info.bmiHeader.biHeight = -c->pictureHeight;  // rows from the top
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // Draws the image at full size from the top-left corner. The window's clipping cuts off
        // any part larger than the control.
        SetDIBitsToDevice(dc, 0, 0, c->pictureWidth, c->pictureHeight, 0, 0, 0, c->pictureHeight,
                          c->pixels.data(), &info, DIB_RGB_COLORS);
    }
    EndPaint(hwnd, &paint);
    handled = true;
}

// Answers WM_CTLCOLORSTATIC and WM_CTLCOLORBTN with the brush the control's background is painted
// with.
intptr_t Win32Toolkit::ControlColours(Control& c, void* deviceContext) {
    HDC dc = static_cast<HDC>(deviceContext);
    // Before any SetColours call, Windows' own text colour stays.
    if (c.ownColours) SetTextColor(dc, Colour(c.textColour));
    if (!c.defaultBackground) {
        SetBkColor(dc, Colour(c.background));
        return reinterpret_cast<intptr_t>(c.backBrush);
    }
    // Without a background of its own a text shows what lies under it: the window's
    // colour and the pictures of its page.
    PaintUnderneath(c, dc);
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<intptr_t>(GetStockObject(NULL_BRUSH));
}

// Turns WM_COMMAND notifications into queued events. Frames share the BUTTON class but are never
// PushButton, so their clicks are ignored.
void Win32Toolkit::CommandEvent(Control& c, unsigned code) {
    if (c.kind == ControlKind::PushButton && code == BN_CLICKED) {
        events_.Push({kEventControl, c.id, kKindClick});
    } else if (c.kind == ControlKind::DropDown && code == CBN_SELCHANGE) {
        // The record is updated before the event is queued, so SelectedIndex already answers the
        // new entry when the caller takes the event.
        c.selected = static_cast<int>(SendMessageW(c.hwnd, CB_GETCURSEL, 0, 0));
        events_.Push({kEventControl, c.id, kKindSelectionChange});
    } else if (c.kind == ControlKind::ListBox && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        c.selected = static_cast<int>(SendMessageW(c.hwnd, LB_GETCURSEL, 0, 0));
        events_.Push({kEventControl, c.id, code == LBN_DBLCLK ? kKindDoubleClick : kKindClick});
    }
}

// Check lists report only check changes as events, while selection changes just update the record.
// Report lists report clicks and double-clicks.
void Win32Toolkit::NotifyEvent(Control& c, intptr_t lParam) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == LVN_ITEMCHANGED) {
        const NMLISTVIEW* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        const int row = change->iItem;
        // Notifications for rows the record does not hold, or that change nothing about state, are
        // ignored.
        if (row < 0 || row >= static_cast<int>(c.rows.size()) || !(change->uChanged & LVIF_STATE))
            return;
        if (change->uNewState & LVIS_SELECTED) c.selected = row;
        if (c.kind == ControlKind::CheckList &&
            ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK)) {
            // The state image index sits in bits 12 to 15, and index 2 is the ticked box.
            const bool checked = ((change->uNewState & LVIS_STATEIMAGEMASK) >> 12) == 2;
            // Only a change against the record counts, so a notification that restates the
            // recorded check raises no event.
            if (checked != c.rows[row].checked) {
                c.rows[row].checked = checked;
                events_.Push({kEventControl, c.id, kKindClick});
            }
        }
    } else if (c.kind == ControlKind::ReportList &&
               (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
        // Read back from the control: a click outside every row gives -1.
        c.selected = static_cast<int>(SendMessageW(c.hwnd, LVM_GETNEXTITEM, -1, LVNI_SELECTED));
        events_.Push(
            {kEventControl, c.id, header->code == NM_DBLCLK ? kKindDoubleClick : kKindClick});
    }
}

// Common message handler for the window, panels and pictures. `handled` set to true stops default
// processing; otherwise the result is ignored.
intptr_t Win32Toolkit::HandleMessage(void* handle, unsigned message, uintptr_t wParam,
                                     intptr_t lParam, bool& handled) {
    const HWND hwnd = static_cast<HWND>(handle);
    switch (message) {
        case WM_CLOSE:
            // Only the top-level window's close is turned into an event.
            if (hwnd != native_->window) return 0;
            // Only queued: the wizard decides whether the window closes.
            events_.Push({kEventClose, 0, 0});
            handled = true;
            return 0;
        case WM_PAINT:
            if (hwnd == native_->window) {
                // `handled` stays false, so DefWindowProcW still validates the window.
                events_.MarkRepaint();  // reported as a repaint event
            } else {
                PaintPicture(hwnd, handled);
            }
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // The control's window comes in lParam and its device context in wParam.
            Control* c = ControlOf(reinterpret_cast<HWND>(lParam));
            if (!c) return 0;
            handled = true;
            return ControlColours(*c, reinterpret_cast<HDC>(wParam));
        }
        case WM_COMMAND: {
            Control* c = ControlOf(reinterpret_cast<HWND>(lParam));
            // Menu and accelerator commands carry no control window, and writes done while filling
            // are the program's own; neither becomes an event.
            if (!c || c->filling) return 0;
            handled = true;
            CommandEvent(*c, HIWORD(wParam));
            return 0;
        }
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            Control* c = header ? ControlOf(header->hwndFrom) : nullptr;
            // Not marked handled, so default processing also runs after the event is recorded.
            if (c && !c->filling) NotifyEvent(*c, lParam);
            return 0;
        }
        default:
            return 0;
    }
}

namespace {

// Reads the global on each message. Without an installed Win32Toolkit, `handled` stays false and
// the caller falls back to default handling.
LRESULT ControlMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    Win32Toolkit* toolkit = g_toolkit;
    if (!toolkit) return 0;
    return toolkit->HandleMessage(hwnd, message, wParam, lParam, handled);
}

}  // namespace

}  // namespace vessilo
