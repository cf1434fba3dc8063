#pragma once
// The real window on Windows: the toolkit interface on native Win32 controls. Texts arrive
// as Windows-1252 and reach the wide API converted; control notifications only queue
// events, which WaitEvent hands out one by one, so the wizard's logic runs outside the
// window procedures. Pictures are decoded by the Windows Imaging Component.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/toolkit/control_model.h"
#include "ui/toolkit/event_queue.h"

namespace vessilo {

class Win32Toolkit final : public ControlModelToolkit {
  public:
    Win32Toolkit();
    ~Win32Toolkit() override;
    Win32Toolkit(const Win32Toolkit&) = delete;
    Win32Toolkit& operator=(const Win32Toolkit&) = delete;

    bool OpenWindow(const std::string& title, int clientWidth, int clientHeight) override;
    bool WindowOpen() const override;
    void SetWindowTitle(const std::string& title) override;
    std::string WindowTitle() const override { return title_; }
    void KeepOnTop() override;
    void RepaintNow() override;
    void Create(int id, ControlKind kind, int parent, Rect rect, const std::string& text) override;
    void SetPicture(int id, const Image& image) override;
    Image DecodePng(const unsigned char* data, std::size_t size) override;
    Image LoadBmpFile(const std::string& path) override;
    void MessageBox(const std::string& title, const std::string& text) override;
    std::string OpenFileDialog(const std::string& title, const std::string& startPath,
                               const std::string& filter) override;
    Event WaitEvent(int ms) override;
    void DiscardQueuedEvents() override { events_.DiscardInput(); }

    // For the program-error report: the report in a box titled "Error".
    static void ShowFaultReport(const char* report);

    // Messages of the window, its panels and pictures, from their window procedures.
    intptr_t HandleMessage(void* hwnd, unsigned message, uintptr_t wParam, intptr_t lParam,
                           bool& handled);

    struct Control;
    struct Native;

  private:
    Control* Get(int id);
    void EnsureShown();
    void FillRows(Control& c);
    void ShowSelection(Control& c);
    void ShowColours(Control& c);
    void PaintUnderneath(const Control& c, void* deviceContext);
    Control* ControlOf(void* hwnd);
    // The parts of HandleMessage, one per message it answers.
    void PaintPicture(void* hwnd, bool& handled);
    intptr_t ControlColours(Control& c, void* deviceContext);
    void CommandEvent(Control& c, unsigned code);
    void NotifyEvent(Control& c, intptr_t lParam);

    void Changed(ControlState& c, Change change, int index) override;
    void PageAppears() override;

    std::unique_ptr<Native> native_;
    std::string title_;
    EventQueue events_;
};

}  // namespace vessilo
