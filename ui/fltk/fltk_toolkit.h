#pragma once
// The real window: the toolkit interface on FLTK 1.3. Texts arrive as Windows-1252 and
// become UTF-8 here; control callbacks only queue events, which WaitEvent hands out one by
// one, so the wizard's logic runs outside FLTK's callbacks.

#include <memory>
#include <string>

#include "ui/toolkit/control_model.h"
#include "ui/toolkit/event_queue.h"

class Fl_Group;
class Fl_Widget;

namespace vessilo {

class FltkToolkit final : public ControlModelToolkit {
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
    // What the user can see: FLTK's own widget tree, which knows whether the window is up.
    bool Shown(int id) const override;
    void SetPicture(int id, const Image& image) override;
    Image DecodePng(const unsigned char* data, std::size_t size) override;
    Image LoadBmpFile(const std::string& path) override;
    void MessageBox(const std::string& title, const std::string& text) override;
    std::string OpenFileDialog(const std::string& title, const std::string& startPath,
                               const std::string& filter) override;
    Event WaitEvent(int ms) override;
    void DiscardQueuedEvents() override { events_.DiscardInput(); }

    // For the program-error report: shows the report in a box titled "Error" when a
    // display can be reached.
    static void ShowFaultReport(const char* report);

    // Called by the widgets' callbacks and the window.
    void Queue(Event event) { events_.Push(event); }
    void MarkRepaint() { events_.MarkRepaint(); }

    struct Control;

  private:
    Control* Get(int id);
    const Control* Get(int id) const;
    // The window, or the panel `parent` names; null when it names no panel.
    Fl_Group* ParentGroup(int parent);
    void EnsureShown();
    void ApplyLabel(Control& c);
    void RebuildRows(Control& c);
    void AppendRow(Control& c);
    void ShowSelection(Control& c);
    void ShowColumns(Control& c);

    void Changed(ControlState& c, Change change, int index) override;
    void PageAppears() override { MarkRepaint(); }

    struct WindowHolder;
    std::unique_ptr<WindowHolder> window_;
    std::string title_;
    EventQueue events_;
};

}  // namespace vessilo
