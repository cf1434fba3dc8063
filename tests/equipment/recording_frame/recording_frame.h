#pragma once
// A run frame for tests: records the status texts and progress calls of a run, counts the
// dispatches and lets a test act at each one (click Cancel, say) or bring its own clock.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/session/run_frame.h"

namespace vessilo::test {

class RecordingFrame : public RunFrame {
  public:
    struct ProgressCall {
        int position, maximum, hide;
    };
    void DispatchOnce() override {
        ++dispatches;
        if (onDispatch) onDispatch();
    }
    void Progress(int position, int maximum, int hide) override {
        progressCalls.push_back({position, maximum, hide});
    }
    void Status(const std::string& text) override { status.push_back(text); }
    uint32_t Tick() override { return tick ? tick() : RunFrame::Tick(); }

    // The progress calls that did not hide the bar, as (position, maximum).
    std::vector<std::pair<int, int>> Shown() const {
        std::vector<std::pair<int, int>> shown;
        for (const ProgressCall& call : progressCalls)
            if (call.hide == 0) shown.push_back({call.position, call.maximum});
        return shown;
    }

    int dispatches = 0;
    std::function<void()> onDispatch;
    std::function<uint32_t()> tick;  // the steady clock when unset
    std::vector<ProgressCall> progressCalls;
    std::vector<std::string> status;
};

}  // namespace vessilo::test
