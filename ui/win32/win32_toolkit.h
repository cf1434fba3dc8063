#pragma once
// The real window on Windows: the toolkit interface on native Win32 controls. Texts arrive
// as Windows-1252 and reach the wide API converted; control notifications only queue
// events, which WaitEvent hands out one by one, so the wizard's logic runs outside the
// window procedures. Pictures are decoded by the Windows Imaging Component.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "ui/toolkit/toolkit.h"

namespace vessilo {

class Win32Toolkit final : public Toolkit {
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

    // For the program-error report: the report in a box titled "Error".
    static void ShowFaultReport(const char* report);

    // Messages of the window, its panels and pictures, from their window procedures.
    intptr_t HandleMessage(void* hwnd, unsigned message, uintptr_t wParam, intptr_t lParam,
                           bool& handled);

    struct Control;
    struct Native;

  private:
    Control* Get(int id);
    const Control* Get(int id) const;
    void EnsureShown();
    void FillRows(Control& c);
    void PaintUnderneath(const Control& c, void* deviceContext);

    std::unique_ptr<Native> native_;
    std::string title_;
    std::map<int, std::unique_ptr<Control>> controls_;
    std::deque<Event> queue_;
};

}  // namespace vessilo
