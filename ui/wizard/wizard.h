#pragma once
// The import wizard: one fixed-size window, a side image, a header line, one visible page
// and a row of buttons. Written once against the toolkit interface (CurrentToolkit()).

#include <map>
#include <string>

#include "ui/toolkit/image.h"
#include "ui/toolkit/toolkit.h"

namespace vessilo {

inline constexpr const char* kPageSequence = "SELECTMETER|INSTRUCTIONS|DOIMPORT|ACTION|COMPLETE";
inline constexpr int kWizardWidth = 636;
inline constexpr int kWizardHeight = 327;

struct WizardState {
    std::string pageSequence;  // set by BuildWizard
    std::string currentPage;   // "" before the first page change
    int repaintGuard = 0;
    bool closeRequested = false;          // a close request arrived inside a running operation
    std::map<int, Image> pageBackground;  // by page panel number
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
// The completion page's summary rows from a transfer result.
void FillSummaryList(int list, const std::string& transferResult);

// The error page's text for a failed run; also draws the page's icon.
std::string BuildErrorMessage(const std::string& transferResult);
// The error page's text when the host import file could not be written; also draws the
// failed icon.
std::string BuildExportErrorMessage(const std::string& hostImportFile);

// Waits up to 10 ms for one window event and acts on it; returns its event number
// (16 also for Finish and Exit).
int DispatchEvent();

// Connects the core's waiting, progress, status and repaint operations to the wizard.
// The tick source is left to the caller.
void BindFrameHooks();

}  // namespace vessilo
