// All user actions reach the program here, from the main loop and from inside long work.

#include "core/catalogue/device_catalogue.h"
#include "core/frame/connection_instructions.h"
#include "core/frame/program_state.h"
#include "core/text/list_ops.h"
#include "platform/clock.h"
#include "ui/wizard/wizard.h"
#include "ui/wizard/wizard_controls.h"

namespace vessilo {

namespace {

using namespace control;

// Title of the open-file dialog, fixed German text (Windows-1252).
constexpr const char* kFileDialogTitle = "Bitte Datei zum Laden ausw\xE4hlen";

// How long one dispatch waits for an event: in the main loop, and inside running work. The
// work's waiting loops measure their own time in steps down to 1 ms (a serial reply is
// watched byte by byte); an event wait of 10 ms there would stretch every step tenfold and
// keep a meter reading waiting long after its reply is complete.
constexpr int kLoopEventWaitMs = 10;
constexpr int kWorkEventWaitMs = 1;

int SelectedRowNumber(int list) {
    Toolkit& tk = Tk();
    return tk.RowNumber(list, tk.SelectedIndex(list));
}

// Returns true when the event closes the program.
bool ActOnControl(const Event& event) {
    Toolkit& tk = Tk();
    ProgramState& program = Program();
    switch (event.control) {
        case kNextButton:
        case kOkButton:
            if (program.deviceNumber == 0) program.deviceNumber = SelectedRowNumber(kDeviceList);
            if (program.deviceNumber > 0) GotoPage(+1, "");
            return false;
        case kBackButton:
            GotoPage(-1, "");
            return false;
        case kCancelButton:
            Wizard().frame.Cancel();
            return false;
        case kFinishButton:
        case kExitButton:
            return true;
        case kDeviceList:
            program.deviceNumber = SelectedRowNumber(kDeviceList);
            if (program.deviceNumber > 0) {
                tk.SetEnabled(kNextButton, true);
                tk.SetText(kInstructionsText, ConnectionInstructions(program.deviceNumber, 0));
                if (event.kind == kKindDoubleClick) GotoPage(+1, "");
            }
            return false;
        case kSourceTypeList:
            if (event.kind == kKindSelectionChange) {
                const int n = SelectedRowNumber(kSourceTypeList);
                FillDeviceList(kDeviceList, GetRecordField("BG|BP|IP|OTHER|FILE", n + 1, "|", ""));
            }
            return false;
        case kSelectFileButton: {
            const std::string filter = CatalogueFileFilter(CatalogueRow(program.deviceNumber));
            const std::string answer =
                tk.OpenFileDialog(kFileDialogTitle, program.importFilePath, filter);
            // A cancelled dialog keeps the path that is still shown.
            if (!answer.empty()) {
                program.importFilePath = answer;
                tk.SetText(kFilePathText, answer);
                tk.SetVisible(kNextButton, true);
            }
            return false;
        }
        case kCheckAllButton:
        case kUncheckAllButton:
            for (int row = 0; row < tk.RowCount(kUserList); ++row)
                tk.SetChecked(kUserList, row, event.control == kCheckAllButton);
            return false;
        case kUserList: {
            bool any = false;
            for (int row = 0; row < tk.RowCount(kUserList) && !any; ++row)
                any = tk.Checked(kUserList, row);
            tk.SetEnabled(kNextButton, any);
            return false;
        }
        case kSettingsButton:
            MeterInformation(program.deviceNumber);
            return false;
        default:
            return false;
    }
}

int Dispatch(int waitMs) {
    Toolkit& tk = Tk();
    const Event event = tk.WaitEvent(waitMs);
    switch (event.number) {
        case kEventNone:
            return kEventNone;
        case kEventRepaint:
            RefreshPictures(Wizard().currentPage);
            tk.DiscardQueuedEvents();
            return kEventRepaint;
        case kEventControl:
            // A click that was queued before its control was hidden or disabled (a second
            // click on Next while the transfer starts) is not acted on.
            if (Program().busy == 0 && tk.Shown(event.control) && tk.Enabled(event.control) &&
                ActOnControl(event))
                return kEventClose;
            return kEventControl;
        default:
            return event.number;
    }
}

}  // namespace

int DispatchEvent() {
    return Dispatch(kLoopEventWaitMs);
}

void WizardFrame::DispatchOnce() {
    // Inside running work a close request cannot end the loop at once: it cancels the work
    // and ends the program once the work has returned.
    if (Dispatch(kWorkEventWaitMs) == kEventClose) {
        Wizard().closeRequested = true;
        Cancel();
    }
}

void WizardFrame::Repaint() {
    Tk().RepaintNow();
}

void WizardFrame::Progress(int position, int maximum, int hide) {
    Toolkit& tk = Tk();
    if (progressBar == 0 || !tk.Exists(progressBar)) return;
    if (hide != 0) {
        tk.SetVisible(progressBar, false);
        return;
    }
    if (maximum > 0) {
        tk.SetVisible(progressBar, true);
        tk.SetProgressRange(progressBar, maximum % 65536);
    }
    tk.SetProgressPosition(progressBar, position);
    tk.RepaintNow();
}

void WizardFrame::Status(const std::string& text) {
    if (statusLine != 0) Tk().SetText(statusLine, text);
}

uint32_t WizardFrame::Tick() {
    return tick ? tick() : MonotonicTickCount();
}

}  // namespace vessilo
