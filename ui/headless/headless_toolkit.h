#pragma once
// A toolkit without a screen: it keeps every control's state (the shared control model and
// the picture) and plays a scripted queue of events. Tests drive the wizard through it
// exactly as a user drives the real window.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit/control_model.h"
#include "ui/toolkit/event_queue.h"

namespace vessilo {

class HeadlessToolkit final : public ControlModelToolkit {
  public:
    struct Control : ControlState {
        using ControlState::ControlState;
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
    void SetPicture(int id, const Image& image) override;
    Image DecodePng(const unsigned char* data, std::size_t size) override;
    Image LoadBmpFile(const std::string& path) override;
    void MessageBox(const std::string& title, const std::string& text) override;
    std::string OpenFileDialog(const std::string& title, const std::string& startPath,
                               const std::string& filter) override;
    Event WaitEvent(int ms) override;
    void DiscardQueuedEvents() override { events_.DiscardInput(); }

    // --- Script and inspection ---
    void Push(Event event) { events_.Push(event); }
    void Click(int id) { Push({kEventControl, id, kKindClick}); }
    // Selects row `index` as the user would and reports it with `kind`.
    void ChooseRow(int id, int index, int kind);
    void RequestClose() { Push({kEventClose, 0, 0}); }
    size_t Queued() const { return events_.InputCount(); }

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
    void Changed(ControlState&, Change, int) override {}
    void PageAppears() override { events_.MarkRepaint(); }

    bool open_ = false;
    bool onTop_ = false;
    int repaints_ = 0;
    int waits_ = 0;
    uint32_t clock_ = 1000;
    std::string title_;
    EventQueue events_;
    std::vector<Message> messages_;
    std::vector<FileDialog> fileDialogs_;
};

}  // namespace vessilo
