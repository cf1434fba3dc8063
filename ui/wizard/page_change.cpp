// Moving between the wizard's pages and what each page does when it is entered.

#include <string>
#include <vector>

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/text_catalogue.h"
#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "core/text/text_walker.h"
#include "ui/wizard/artwork.h"
#include "ui/wizard/export_step.h"
#include "ui/wizard/host_setup_help.h"
#include "ui/wizard/wizard.h"
#include "ui/wizard/wizard_controls.h"

namespace vessilo {

namespace {

using namespace control;

constexpr int kSuccessTitle = 1034;       // "Data transfer successful"
constexpr int kIncompleteTitle = 1035;    // "Data transfer incomplete"
constexpr int kUnreadRecordsText = 2006;  // "%s1 of %s2 records could not be read ..."

// Returns the page's 1-based position in the |-separated sequence, or 0 when it is absent; "A|B|C"
// with "B" gives 2.
int PagePosition(const std::string& sequence, const std::string& page) {
    const std::vector<std::string_view> pages = SplitItems(sequence, '|');
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == page) return static_cast<int>(i) + 1;
    return 0;
}

// Returns the field one before the page's position; "A|B|C" with "C" gives "B".
std::string PageBefore(const std::string& sequence, const std::string& page) {
    return Field(sequence, PagePosition(sequence, page) - 1, "|");
}

// Builds the checked users as bracketed row numbers: rows numbered 3 and 7 checked give "[3][7]",
// and none checked gives an empty filter.
void RebuildSelectedUsers() {
    Toolkit& tk = Tk();
    std::string filter;
    for (int row = 0; row < tk.RowCount(kUserList); ++row) {
        if (tk.Checked(kUserList, row))
            filter += "[" + IntegerText(tk.RowNumber(kUserList, row)) + "]";
    }
    Wizard().selectedUsers = filter;
}

// The users entry is the USERS value looked up, with "^" as the separator, in the second
// \r-separated line of the transfer block.
std::string UsersValue() {
    const std::string header = Field(Wizard().transfer.block, 2, "\r");
    return GetKeyValue("USERS", header, "^");
}

std::string DeviceName() {
    return Field(CatalogueRow(Program().deviceNumber), catalogue_column::kName, "|");
}

// Leaves only Cancel and the progress bar shown, and binds the frame's progress bar and status
// line before the transfer runs. It then goes to ERROR, to SELECTUSER when the data names users,
// or straight to ACTION.
void EnterDoImport() {
    Toolkit& tk = Tk();
    const ProgramState& program = Program();
    WizardState& wizard = Wizard();
    tk.SetVisible(kBackButton, false);
    tk.SetVisible(kNextButton, false);
    tk.SetVisible(kExitButton, false);
    tk.SetVisible(kCancelButton, true);
    tk.SetVisible(kProgressBar, true);
    ImportSession session(wizard.frame);
    session.device = program.deviceNumber;
    session.historyPath = program.importFilePath;
    session.settingsPath = program.settingsPath;
    session.importer = wizard.importer;
    // Bound for the transfer and left bound for the export step that follows it.
    wizard.frame.progressBar = kProgressBar;
    wizard.frame.statusLine = kStatusText;
    wizard.transfer = RunTransfer(session);
    tk.SetVisible(kCancelButton, false);
    // On failure the explanation goes to standard error and the message to the error page before
    // the page changes, so the page shows it on arrival.
    if (!wizard.transfer.Read()) {
        ExplainTransferFailure(program.deviceNumber, wizard.transfer.failure);
        tk.SetText(kErrorText, BuildErrorMessage(wizard.transfer));
        GotoPage(0, "ERROR");
    } else if (!UsersValue().empty()) {
        GotoPage(0, "SELECTUSER");
    } else {
        GotoPage(0, "ACTION");
    }
}

void EnterSelectUser() {
    Toolkit& tk = Tk();
    tk.SetVisible(kNextButton, true);
    tk.SetVisible(kBackButton, false);
    tk.SetVisible(kExitButton, false);
    tk.SetVisible(kCancelButton, false);
    const std::string users = UsersValue();
    // One entry per "~"; whatever follows the last "~" is not an entry.
    std::string lines;
    // "a~b~c" gives the lines "a" and "b"; "c" has no closing "~".
    for (std::string_view entry : SplitTerminated(users, '~')) lines += std::string(entry) + "\r";
    FillUserList(kUserList, lines);
}

void EnterComplete() {
    Toolkit& tk = Tk();
    const TransferResult& transfer = Wizard().transfer;
    // Records the device holds but the transfer could not read: what was read has gone to
    // the host, but the page must not call the transfer successful, and the user must
    // acknowledge how many are missing.
    const bool incomplete = transfer.unreadRecords > 0;
    tk.SetVisible(kBackButton, false);
    tk.SetVisible(kNextButton, false);
    tk.SetVisible(kExitButton, false);
    tk.SetVisible(kCancelButton, false);
    tk.SetVisible(kFinishButton, true);
    tk.SetText(kPageComplete + kTitleOffset,
               GetText(incomplete ? kIncompleteTitle : kSuccessTitle));
    FillSummaryList(kSummaryList, transfer);
    // Same icon square as the error page: cleared to white at 435, 2, then drawn with alpha and
    // pushed to the page's picture control.
    Image& background = Wizard().pageBackground[kPageComplete];
    FillRect(background, 435, 2, 48, 48, kWhite);
    DrawWithAlpha(background, LoadArtwork(incomplete ? Artwork::FailedIcon : Artwork::SuccessIcon),
                  435, 2);
    tk.SetPicture(kPageComplete + kBackgroundOffset, background);
    if (incomplete) {
        // Repaints first so the complete page is visible behind the box, which shows text 2006
        // filled with, for example, 3 and 50.
        Wizard().frame.Repaint();
        tk.MessageBox(GetText(kIncompleteTitle),
                      GetText(kUnreadRecordsText, IntegerText(transfer.unreadRecords),
                              IntegerText(transfer.expectedRecords)));
    }
}

}  // namespace

// With an empty target the page moves by direction within the sequence. A non-empty target is
// entered directly, and direction is then unused.
void GotoPage(int direction, const std::string& target) {
    Toolkit& tk = Tk();
    ProgramState& program = Program();
    WizardState& wizard = Wizard();

    // Every change starts from the default buttons; the branch for the new page then hides or
    // shows its own.
    tk.SetVisible(kOkButton, false);
    tk.SetVisible(kCancelButton, false);
    tk.SetVisible(kSettingsButton, false);
    tk.SetVisible(kBackButton, true);
    tk.SetVisible(kNextButton, true);
    tk.SetVisible(kExitButton, true);

    if (target.empty()) {
        std::string page = wizard.currentPage;
        // SELECTFILE and SELECTUSER step as if from the page before DOIMPORT or before ACTION.
        // Next therefore lands on DOIMPORT or ACTION, and Back lands one page before that.
        if (page == "SELECTFILE") {
            // Next without a chosen file stays on SELECTFILE, with the default buttons shown.
            if (direction > 0 && tk.Text(kFilePathText).empty()) return;
            page = PageBefore(wizard.pageSequence, "DOIMPORT");
        }
        if (page == "SELECTUSER") {
            // The checked users are taken on leaving, in either direction.
            RebuildSelectedUsers();
            page = PageBefore(wizard.pageSequence, "ACTION");
        }
        const int count = static_cast<int>(SplitItems(wizard.pageSequence, '|').size());
        int position = PagePosition(wizard.pageSequence, page) + direction;
        // With limit 1 and the page at position 2, Back gives 1, which is raised to 2 with Back
        // hidden. Positions past the end stay on the last page.
        if (position <= program.navigationLimit + 1) {
            position = program.navigationLimit + 1;
            tk.SetVisible(kBackButton, false);
        }
        if (position > count) position = count;
        wizard.currentPage = Field(wizard.pageSequence, position, "|");
    } else {
        wizard.currentPage = target;
    }

    ShowPage(wizard.currentPage);
    const std::string page = wizard.currentPage;
    // Let the new page paint before its work starts. Clicks queued meanwhile (a second
    // click on Next) are not acted on: they would start this page's work a second time.
    const int busy = program.busy;
    // Busy makes Dispatch drop control events during this one dispatch; the earlier value is
    // restored afterwards, whatever it was.
    program.busy = 1;
    wizard.frame.DispatchOnce();
    program.busy = busy;
    if (page == "SELECTMETER") {
        tk.SetText(kVersionLabel, "");
        // On SELECTMETER the device follows the list's current selection, replacing any device
        // named before.
        program.deviceNumber = tk.RowNumber(kDeviceList, tk.SelectedIndex(kDeviceList));
    } else if (page == "INSTRUCTIONS") {
        tk.SetText(kVersionLabel, kProgramVersion);
        const std::string row = CatalogueRow(program.deviceNumber);
        // A file-based device skips the instructions and goes straight to SELECTFILE. The return
        // keeps this page's settings from running after the nested change.
        if (Field(row, catalogue_column::kCategory, "|") == "FILE") {
            GotoPage(0, "SELECTFILE");
            return;
        }
        if (Field(row, catalogue_column::kInfoFlag, "|") == "1")
            tk.SetVisible(kSettingsButton, true);
    } else if (page == "SELECTFILE") {
        tk.SetText(kFilePrompt, GetText(1023, DeviceName()));
        if (tk.Text(kFilePathText).empty()) tk.SetVisible(kNextButton, false);
    } else if (page == "ERROR") {
        tk.SetVisible(kBackButton, false);
        tk.SetVisible(kNextButton, false);
        tk.SetVisible(kOkButton, true);
    } else if (page == "ACTION") {
        tk.SetVisible(kBackButton, false);
        tk.SetVisible(kNextButton, false);
        tk.SetVisible(kExitButton, false);
        tk.SetVisible(kCancelButton, true);
        tk.SetVisible(kProgressBar, true);
        // The export runs with the DOIMPORT page shown for its progress while currentPage stays
        // ACTION. The nested change then moves to COMPLETE or ERROR.
        ShowPage("DOIMPORT");
        // Never report success for data the host will not find.
        GotoPage(0, RunExportStep() ? "COMPLETE" : "ERROR");
    } else if (page == "DOIMPORT") {
        EnterDoImport();
    } else if (page == "COMPLETE") {
        EnterComplete();
    } else if (page == "SELECTUSER") {
        EnterSelectUser();
    }
}

}  // namespace vessilo
