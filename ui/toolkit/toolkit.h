#pragma once
// The small window toolkit the wizard is written against: one top-level window holding
// numbered controls of a few kinds, a message box, an open-file dialog and "wait up to N ms
// for one event". The FLTK toolkit shows a real window; the headless one keeps every
// control's state for tests. Every operation on a control number that does not exist does
// nothing (queries answer empty, 0 or -1).

#include <cstddef>
#include <string>

#include "ui/toolkit/image.h"

namespace vessilo {

enum class ControlKind {
    PushButton,
    StaticText,
    Picture,
    Panel,       // a page: a group of controls shown and hidden together
    Frame,       // a group frame with a caption (drawn only)
    DropDown,    // one visible entry, list opens on click
    ListBox,     // single-column list, one selected row
    CheckList,   // report-style list with a check box in each row
    ReportList,  // report-style list with columns
    ProgressBar,
};

enum class TextAlign { Left, Center, Right, CenterBoth };

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Event numbers as the dispatch reports them to its callers.
enum EventNumber : int {
    kEventNone = 0,
    kEventRepaint = 15,
    kEventClose = 16,
    kEventControl = 13100,
};

// Event kinds a control reports.
enum ControlEventKind : int {
    kKindClick = 0,
    kKindSelectionChange = 1,  // drop-down list: another entry was picked
    kKindDoubleClick = 2,      // list box: a row was double-clicked
};

struct Event {
    int number = kEventNone;
    int control = 0;  // for kEventControl
    int kind = 0;     // for kEventControl
};

struct FontSpec {
    int points = 8;
    bool bold = false;
};

class Toolkit {
  public:
    virtual ~Toolkit() = default;

    // The one window. Returns false when it cannot be opened; no control exists then.
    virtual bool OpenWindow(const std::string& title, int clientWidth, int clientHeight) = 0;
    virtual bool WindowOpen() const = 0;
    virtual void SetWindowTitle(const std::string& title) = 0;
    virtual std::string WindowTitle() const = 0;
    virtual void KeepOnTop() = 0;
    // Paint whatever is pending now, without waiting for the event loop.
    virtual void RepaintNow() = 0;

    // Creates control `id` inside `parent` (0 is the window, otherwise a Panel or Frame);
    // positions are relative to the parent. Nothing happens without a window or when the
    // number is taken.
    virtual void Create(int id, ControlKind kind, int parent, Rect rect,
                        const std::string& text) = 0;
    virtual bool Exists(int id) const = 0;

    virtual void SetText(int id, const std::string& text) = 0;
    virtual std::string Text(int id) const = 0;
    virtual void SetVisible(int id, bool visible) = 0;
    virtual bool Visible(int id) const = 0;  // the control's own flag
    // Visible, inside visible parents, in an open window: what the user can see.
    virtual bool Shown(int id) const = 0;
    virtual void SetEnabled(int id, bool enabled) = 0;
    virtual bool Enabled(int id) const = 0;
    virtual void Move(int id, Rect rect) = 0;
    virtual void SetFont(int id, FontSpec font) = 0;
    // Text colour and background; `defaultBackground` keeps the window's own colour.
    virtual void SetColours(int id, Rgb text, Rgb background, bool defaultBackground) = 0;
    virtual void SetAlign(int id, TextAlign align) = 0;

    // Lists (DropDown, ListBox, CheckList, ReportList). Rows are addressed by index from 0;
    // each row carries a row number chosen by the caller. A ReportList row holds one text
    // per column, separated by a line feed.
    virtual void ClearRows(int id) = 0;
    virtual void AddRow(int id, const std::string& text, int rowNumber) = 0;
    virtual int RowCount(int id) const = 0;
    virtual int RowNumber(int id, int index) const = 0;  // 0 when absent
    virtual std::string RowText(int id, int index) const = 0;
    virtual void Select(int id, int index) = 0;
    virtual int SelectedIndex(int id) const = 0;  // -1 when none
    virtual void SetChecked(int id, int index, bool checked) = 0;
    virtual bool Checked(int id, int index) const = 0;
    virtual void InsertColumn(int id, int position, const std::string& title, int width) = 0;
    virtual void RemoveColumn(int id, int position) = 0;
    virtual int ColumnCount(int id) const = 0;

    // Progress bars.
    virtual void SetProgressRange(int id, int maximum) = 0;
    virtual void SetProgressPosition(int id, int position) = 0;
    virtual int ProgressPosition(int id) const = 0;
    virtual int ProgressMaximum(int id) const = 0;

    // Pictures: the control shows a copy of the image from its top-left corner.
    virtual void SetPicture(int id, const Image& image) = 0;
    // Decoding from memory (PNG) and from a file (BMP); an empty image when it fails.
    virtual Image DecodePng(const unsigned char* data, std::size_t size) = 0;
    virtual Image LoadBmpFile(const std::string& path) = 0;

    // Modal dialogs.
    virtual void MessageBox(const std::string& title, const std::string& text) = 0;
    // `filter` holds description and pattern pairs separated by '|'. "" when cancelled.
    virtual std::string OpenFileDialog(const std::string& title, const std::string& startPath,
                                       const std::string& filter) = 0;

    // Waits up to `ms` milliseconds for the next event and takes it from the queue.
    virtual Event WaitEvent(int ms) = 0;
    // Takes every queued event off the queue without reporting it.
    virtual void DiscardQueuedEvents() = 0;
};

// The toolkit the wizard works with; none until the program or a test installs one.
void InstallToolkit(Toolkit* toolkit);
Toolkit* CurrentToolkit();

}  // namespace vessilo
