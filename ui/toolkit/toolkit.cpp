/*
 * Keeps the one process-wide toolkit pointer. CurrentToolkit returns the installed toolkit, or
 * else a fallback that ignores every command and answers every query as if there were no window
 * and no control.
 */
#include "ui/toolkit/toolkit.h"

namespace vessilo {
namespace {

// Stands in while no toolkit is installed: no window, so no control exists.
class NoWindow final : public Toolkit {
  public:
    // Opening fails, so callers that check the result see that no window exists.
    bool OpenWindow(const std::string&, int, int) override { return false; }
    bool WindowOpen() const override { return false; }
    void SetWindowTitle(const std::string&) override {}
    std::string WindowTitle() const override { return ""; }
    void KeepOnTop() override {}
    void RepaintNow() override {}
    void Create(int, ControlKind, int, Rect, const std::string&) override {}
    bool Exists(int) const override { return false; }
    void SetText(int, const std::string&) override {}
    std::string Text(int) const override { return ""; }
    void SetVisible(int, bool) override {}
    bool Visible(int) const override { return false; }
    bool Shown(int) const override { return false; }
    void SetEnabled(int, bool) override {}
    bool Enabled(int) const override { return false; }
    void Move(int, Rect) override {}
    void SetFont(int, FontSpec) override {}
    void SetColours(int, Rgb, Rgb, bool) override {}
    void SetAlign(int, TextAlign) override {}
    void ClearRows(int) override {}
    void AddRow(int, const std::string&, int) override {}
    int RowCount(int) const override { return 0; }
    int RowNumber(int, int) const override { return 0; }
    std::string RowText(int, int) const override { return ""; }
    void Select(int, int) override {}
    // -1 is the same "no selection" value that ControlModelToolkit returns.
    int SelectedIndex(int) const override { return -1; }
    void SetChecked(int, int, bool) override {}
    bool Checked(int, int) const override { return false; }
    void InsertColumn(int, int, const std::string&, int) override {}
    void RemoveColumn(int, int) override {}
    int ColumnCount(int) const override { return 0; }
    void SetProgressRange(int, int) override {}
    void SetProgressPosition(int, int) override {}
    int ProgressPosition(int) const override { return 0; }
    int ProgressMaximum(int) const override { return 0; }
    void SetPicture(int, const Image&) override {}
    Image DecodePng(const unsigned char*, std::size_t) override { return {}; }
    Image LoadBmpFile(const std::string&) override { return {}; }
    void MessageBox(const std::string&, const std::string&) override {}
    std::string OpenFileDialog(const std::string&, const std::string&,
                               const std::string&) override {
        return "";
    }
    // Returns a default-constructed Event at once, without waiting the given time.
    Event WaitEvent(int) override { return {}; }
    void DiscardQueuedEvents() override {}
};

// A function-local static, so the pointer starts as null before any install. It is returned by
// reference so that InstallToolkit can write it.
Toolkit*& Installed() {
    static Toolkit* toolkit = nullptr;
    return toolkit;
}

}  // namespace

// Only stores the pointer; nothing here deletes it, so the caller must keep the toolkit alive
// while it is installed. Installing null brings back the fallback.
void InstallToolkit(Toolkit* toolkit) {
    Installed() = toolkit;
}

Toolkit* CurrentToolkit() {
    static NoWindow none;
    // The fallback is built on the first call and shared by every later call that finds no toolkit
    // installed.
    return Installed() ? Installed() : &none;
}

}  // namespace vessilo
