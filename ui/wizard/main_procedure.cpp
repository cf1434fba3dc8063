/*
 * Runs the wizard once. It builds the catalogue and applies the invocation, then stops with a
 * message when the edition has no installation path under HKEY_LOCAL_MACHINE, when the window
 * cannot open, or when no device was named. Otherwise it fills the lists and enters the first
 * page. It then dispatches events every 2 ms until a close event arrives or a close was requested
 * during work.
 */
#include "ui/wizard/main_procedure.h"

#include <cstdio>

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/device_table.h"
#include "core/frame/connection_instructions.h"
#include "core/frame/invocation.h"
#include "core/frame/language_selection.h"
#include "core/frame/program_state.h"
#include "core/text/text_ops.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "ui/wizard/host_setup_help.h"
#include "ui/wizard/wizard.h"
#include "ui/wizard/wizard_controls.h"

namespace vessilo {

void RunMainProcedure(const std::string& invocationText) {
    ProgramState& program = Program();
    BuildCatalogue();
    program.navigationLimit = 0;

    ApplyInvocation(ReadInvocation(invocationText));
    const std::string folder = ReadRegistryText(
        RegistryRoot::LocalMachine, std::string(kEditionKeyPrefix) + program.editionKey, "path");
    Toolkit& tk = Tk();
    if (folder.empty()) {
        ExplainMissingInstallation(program.editionKey);
        // The box repeats the edition key that was looked up, beside the empty path.
        tk.MessageBox("Warning", std::string("Installation failed") + kLineEnd +
                                     "Regkey:" + program.editionKey + kLineEnd + "Path:" + folder);
        return;
    }
    ChooseLanguage(folder);

    BuildWizard();
    if (!tk.WindowOpen()) {
        // Without a window the close event can never come; end instead of waiting for ever.
        std::fprintf(stderr, "bg_vessilo: the wizard window cannot be opened\n");
        return;
    }
    tk.SetText(control::kFilePathText, program.importFilePath);
    if (program.deviceNumber != 0) {
        const std::string name =
            Field(CatalogueRow(program.deviceNumber), catalogue_column::kName, "|");
        // The device name is appended in parentheses, so a title "T" becomes "T (Name)".
        tk.SetWindowTitle(tk.WindowTitle() + " (" + name + ")");
    }
    if (program.deviceNumber == 0) {
        tk.MessageBox("Info", "Illegal Program Call");
        return;
    }
    // GotoPage never goes below position navigationLimit + 1. With 1, the first page of the
    // sequence cannot be reached again, while the restricted device keeps 0 and can return to it.
    program.navigationLimit = program.deviceNumber == kRestrictedWizardDevice ? 0 : 1;
    FillSourceTypes();
    FillDeviceList(control::kDeviceList, "");
    tk.SetText(control::kInstructionsText, ConnectionInstructions(program.deviceNumber, 0));
    GotoPage(+1, "");
    // Cleared only after the first page is entered, so control events dispatched while that page
    // was being entered were dropped.
    program.busy = 0;

    // The flag is set when a close arrives inside running work; a close event dispatched here ends
    // the loop directly.
    while (!Wizard().closeRequested) {
        SleepMilliseconds(2);
        if (DispatchEvent() == kEventClose) break;
    }
}

}  // namespace vessilo
