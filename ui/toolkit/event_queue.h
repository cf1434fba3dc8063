#pragma once
// A toolkit's queue of events for the wizard, handed out in the order a window system
// reports them: queued input first, a pending repaint only once no input is left.

#include <cstddef>
#include <deque>

#include "ui/toolkit/toolkit.h"

namespace vessilo {

class EventQueue {
  public:
    void Push(Event event) { input_.push_back(event); }
    void MarkRepaint() { repaintPending_ = true; }
    // Drops the queued input; a pending repaint stays, the window still needs painting.
    void DiscardInput() { input_.clear(); }
    std::size_t InputCount() const { return input_.size(); }
    bool Ready() const { return !input_.empty() || repaintPending_; }

    // Takes the next event; false when there is none.
    bool Take(Event& event) {
        if (!input_.empty()) {
            event = input_.front();
            input_.pop_front();
            return true;
        }
        if (repaintPending_) {
            repaintPending_ = false;
            event = {kEventRepaint, 0, 0};
            return true;
        }
        return false;
    }

  private:
    std::deque<Event> input_;
    bool repaintPending_ = false;
};

}  // namespace vessilo
