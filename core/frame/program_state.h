#pragma once
// Program-wide state of bg_vessilo and the waiting/progress operations that long work uses
// to keep the window responsive. The window side plugs itself in through FrameHooks, so the
// core never includes a toolkit or platform header.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vessilo {

inline constexpr const char* kProgramVersion = "1.0.0.11";
inline constexpr const char* kLineEnd = "\r\n";

// Set during start-up unless noted; one instance for the whole program.
struct ProgramState {
    std::string settingsPath;          // program path with ".exe" replaced, else ".ini" appended
    std::string editionKey;            // invocation field 1
    int fileNumber = 0;                // invocation field 2
    int deviceNumber = 0;              // invocation field 4; replaced by the user's pick
    std::string importFilePath;        // invocation field 6
    int languageNumber = 0;            // 0..5
    std::string deviceList;            // device catalogue text, built once
    int navigationLimit = 1;           // 0 for the restricted wizard (device -999)
    int busy = 0;                      // control events are ignored while 1
    int cancel = 0;                    // set by Cancel, read by every waiting loop
    std::vector<uint8_t> serialReply;  // serial reply buffer

    // Run state, reset at the start of every transfer run.
    std::string headerTemplate;
    std::string recordTemplate;
    std::string transferResult;
    std::string serialNumber;   // device serial number text for METERID / factory data
    std::string selectedUsers;  // filter built by the wizard's user page
    int runDevice = 0;
    // Records the importer knows of but could not read (a reading the meter did not give, a
    // history the library stopped reading part-way): the transfer keeps what was read and
    // says how many of how many are missing. 0 of 0 when everything was read.
    int unreadRecords = 0;
    int expectedRecords = 0;
    int progressBar = 0;  // control bound by the run for SetProgress; 0 none
    int statusLine = 0;   // control bound by the run for SetStatusText; 0 none
};

ProgramState& Program();

// What the window side provides. Unset hooks do nothing (tickCount falls back to a
// steady clock), so the core runs headless in tests and batch tools.
struct FrameHooks {
    std::function<void()> dispatchOnce;   // process at most one event
    std::function<uint32_t()> tickCount;  // milliseconds, wraps at 2^32
    std::function<void(int position, int maximum, int hide)> progress;  // bound bar, if any
    std::function<void(const std::string&)> status;                     // bound status line, if any
    std::function<void()> repaint;                                      // paint the window now
};

FrameHooks& Hooks();

// Milliseconds since an arbitrary start, 32-bit; compare with TickReached.
uint32_t TickCount();
// True once `now` is at or past `deadline` on the wrapping 32-bit clock.
inline bool TickReached(uint32_t now, uint32_t deadline) {
    return static_cast<int32_t>(now - deadline) >= 0;
}

void DispatchOnce();
// Paints whatever the window has pending, without waiting for the event loop.
void RepaintWindow();
// Waits about `ms` milliseconds while dispatching events; returns early on cancel.
// A wait of 0 is one dispatch; nothing is dispatched when cancel is already set.
void WaitDispatching(uint32_t ms);
// Drives the bound progress bar: (0,0,1) hides, (0,total,0) starts, (done,0,0) advances.
void SetProgress(int position, int maximum, int hide);
void SetStatusText(const std::string& text);

}  // namespace vessilo
