#pragma once
// A toolkit without a screen: it keeps every control's state (text, visibility, enabled,
// rows, checks, progress, picture) and plays a scripted queue of events. Tests drive the
// wizard through it exactly as a user drives the real window.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit/toolkit.h"

namespace vessilo {

class HeadlessToolkit final : public Toolkit {
  public:
    struct Row {
        std::string text;
        int number = 0;
        bool checked = false;
    };
    struct Column {
        std::string title;
        int width = 0;
    };
    struct Control {
        ControlKind kind = ControlKind::StaticText;
        int parent = 0;
        Rect rect;
        std::string text;
        bool visible = true;
        bool enabled = true;
        FontSpec font;
        Rgb textColour;
        Rgb background;
        bool defaultBackground = true;
        TextAlign align = TextAlign::Left;
        std::vector<Row> rows;
        int selected = -1;
        std::vector<Column> columns;
        int progressMaximum = 100;
        int progressPosition = 0;
        Image picture;
    };

    // --- Toolkit ---
    bool OpenWindow(const std::string& title, int clientWidth, int clientHeight) override;
    bool WindowOpen() const override { return open_; }
    void SetWindowTitle(const std::string& title) override;
    std::string WindowTitle() const override { return title_; }
    void KeepOnTop() override { onTop_ = open_; }
    void RepaintNow() override { ++repaints_; }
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

    // --- Script and inspection ---
    void Push(Event event) { queue_.push_back(event); }
    void Click(int id) { Push({kEventControl, id, kKindClick}); }
    // Selects row `index` as the user would and reports it with `kind`.
    void ChooseRow(int id, int index, int kind);
    void RequestClose() { Push({kEventClose, 0, 0}); }
    size_t Queued() const { return queue_.size(); }

    // Called at the start of every WaitEvent, before the queue is read; lets a test act at
    // a given moment (press Cancel while a transfer runs, close the window, ...).
    std::function<void(HeadlessToolkit&)> beforeWait;
    // Answers of the open-file dialog, taken in order; "" (cancel) when none is left.
    std::deque<std::string> fileAnswers;

    struct Message {
        std::string title, text;
    };
    const std::vector<Message>& Messages() const { return messages_; }
    struct FileDialog {
        std::string title, startPath, filter;
    };
    const std::vector<FileDialog>& FileDialogs() const { return fileDialogs_; }

    const Control* Find(int id) const;
    bool OnTop() const { return onTop_; }
    int Waits() const { return waits_; }
    // A simulated millisecond clock: an empty wait lets the waited time pass.
    uint32_t Clock() const { return clock_; }
    void Advance(uint32_t ms) { clock_ += ms; }

  private:
    Control* Get(int id);
    const Control* Get(int id) const;
    bool IsList(const Control& c) const;

    bool open_ = false;
    bool onTop_ = false;
    bool repaintPending_ = false;
    int repaints_ = 0;
    int waits_ = 0;
    uint32_t clock_ = 1000;
    std::string title_;
    std::map<int, Control> controls_;
    std::deque<Event> queue_;
    std::vector<Message> messages_;
    std::vector<FileDialog> fileDialogs_;
};

}  // namespace vessilo
