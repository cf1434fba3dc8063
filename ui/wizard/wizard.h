#pragma once
// The import wizard: one fixed-size window, a side image, a header line, one visible page
// and a row of buttons. Written once against the toolkit interface (CurrentToolkit()).

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/session/import_session.h"
#include "core/session/run_frame.h"
#include "core/session/transfer_result.h"
#include "ui/toolkit/image.h"
#include "ui/toolkit/toolkit.h"

namespace vessilo {

inline constexpr const char* kPageSequence = "SELECTMETER|INSTRUCTIONS|DOIMPORT|ACTION|COMPLETE";
inline constexpr int kWizardWidth = 636;
inline constexpr int kWizardHeight = 327;

// The window as the frame of running work: events are dispatched while it waits, a close
// request cancels the work, progress and status go to the controls bound for the transfer.
class WizardFrame final : public RunFrame {
  public:
    void DispatchOnce() override;
    void Repaint() override;
    void Progress(int position, int maximum, int hide) override;
    void Status(const std::string& text) override;
    uint32_t Tick() override;

    int progressBar = 0;  // bound when the transfer starts; 0 none
    int statusLine = 0;
    std::function<uint32_t()> tick;  // the platform's clock when unset (tests bring their own)
};

struct WizardState {
    std::string pageSequence;  // set by BuildWizard
    std::string currentPage;   // "" before the first page change
    int repaintGuard = 0;
    bool closeRequested = false;          // a close request arrived inside a running operation
    std::map<int, Image> pageBackground;  // by page panel number
    WizardFrame frame;                    // where running work waits and reports
    Importer importer;                    // replaces the device's importer (tests, simulators)
    TransferResult transfer;              // the transfer of this wizard, once run
    std::string selectedUsers;            // "[n]..." from the user page; "" for all
};

WizardState& Wizard();
// Forgets the wizard state (a test builds a new window after this).
void ResetWizard();

Toolkit& Tk();

// Creates the window and all controls; nothing when the window cannot be opened.
void BuildWizard();
// Hides every page, then shows the page of that name (any case); other names show none.
void ShowPage(const std::string& name);
// direction +1 Next, -1 Back, 0 jump to `target`.
void GotoPage(int direction, const std::string& target);
// Redraws the side image and the device picture for the current device.
void RefreshPictures(const std::string& page);

void FillDeviceList(int list, const std::string& typeFilter);
void FillSourceTypes();
// `userLines`: CR-terminated lines "number#name|checked".
void FillUserList(int list, const std::string& userLines);
// The completion page's summary rows from a transfer's result header.
void FillSummaryList(int list, const TransferResult& transfer);

// The error page's text for a failed run; also draws the page's icon.
std::string BuildErrorMessage(const TransferResult& transfer);
// The error page's text when the host import file could not be written; also draws the
// failed icon.
std::string BuildExportErrorMessage(const std::string& hostImportFile);

// Waits up to 10 ms for one window event and acts on it; returns its event number
// (16 also for Finish and Exit).
int DispatchEvent();

}  // namespace vessilo
