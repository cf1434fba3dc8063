#pragma once
// The real window: the toolkit interface on FLTK 1.3. Texts arrive as Windows-1252 and
// become UTF-8 here; control callbacks only queue events, which WaitEvent hands out one by
// one, so the wizard's logic runs outside FLTK's callbacks.

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "ui/toolkit/toolkit.h"

class Fl_Widget;

namespace vessilo {

class FltkToolkit final : public Toolkit {
  public:
    FltkToolkit();
    ~FltkToolkit() override;

    bool OpenWindow(const std::string& title, int clientWidth, int clientHeight) override;
    bool WindowOpen() const override;
    void SetWindowTitle(const std::string& title) override;
    std::string WindowTitle() const override { return title_; }
    void KeepOnTop() override;
    void RepaintNow() override;
    void Create(int id, ControlKind kind, int parent, Rect rect, const std::string& text) override;
    bool Exists(int id) const override { return controls_.count(id) != 0; }
    void SetText(int id, const std::string& text) override;
    std::string Text(int id) const override;
    void SetVisible(int id, bool visible) override;
    bool Visible(int id) const override;
    bool Shown(int id) const override;
    void SetEnabled(int id, bool enabled) override;
    bool Enabled(int id) const override;
    void Move(int id, Rect rect) override;
    void SetFont(int id, FontSpec font) override;
    void SetColours(int id, Rgb text, Rgb background, bool defaultBackground) override;
    void SetAlign(int id, TextAlign align) override;
    void ClearRows(int id) override;
    void AddRow(int id, const std::string& text, int rowNumber) override;
    int RowCount(int id) const override;
    int RowNumber(int id, int index) const override;
    std::string RowText(int id, int index) const override;
    void Select(int id, int index) override;
    int SelectedIndex(int id) const override;
    void SetChecked(int id, int index, bool checked) override;
    bool Checked(int id, int index) const override;
    void InsertColumn(int id, int position, const std::string& title, int width) override;
    void RemoveColumn(int id, int position) override;
    int ColumnCount(int id) const override;
    void SetProgressRange(int id, int maximum) override;
    void SetProgressPosition(int id, int position) override;
    int ProgressPosition(int id) const override;
    int ProgressMaximum(int id) const override;
    void SetPicture(int id, const Image& image) override;
    Image DecodePng(const unsigned char* data, std::size_t size) override;
    Image LoadBmpFile(const std::string& path) override;
    void MessageBox(const std::string& title, const std::string& text) override;
    std::string OpenFileDialog(const std::string& title, const std::string& startPath,
                               const std::string& filter) override;
    Event WaitEvent(int ms) override;
    void DiscardQueuedEvents() override { queue_.clear(); }

    // For the program-error report: shows the report in a box titled "Error" when a
    // display can be reached.
    static void ShowFaultReport(const char* report);

    // Called by the widgets' callbacks and the window.
    void Queue(Event event) { queue_.push_back(event); }
    void MarkRepaint() { repaintPending_ = true; }

    struct Control;

  private:
    Control* Get(int id);
    const Control* Get(int id) const;
    void EnsureShown();
    void ApplyLabel(Control& c);
    void RebuildRows(Control& c);

    struct WindowHolder;
    std::unique_ptr<WindowHolder> window_;
    std::string title_;
    std::map<int, std::unique_ptr<Control>> controls_;
    std::deque<Event> queue_;
    bool repaintPending_ = false;
};

}  // namespace vessilo
