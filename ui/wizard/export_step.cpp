/*
 * Exports the read transfer with the edition key, file number and checked users, and tells the
 * wizard whether it was written. Every other outcome is explained on standard error and sets the
 * error page's text. That text names the outcome's path or, when the path is empty, the import
 * file name built for the current time.
 */
#include "ui/wizard/export_step.h"

#include "core/format/date.h"
#include "core/frame/program_state.h"
#include "core/host_import/export_transfer.h"
#include "ui/wizard/host_setup_help.h"
#include "ui/wizard/wizard.h"
#include "ui/wizard/wizard_controls.h"

namespace vessilo {

bool RunExportStep() {
    WizardState& wizard = Wizard();
    const ProgramState& program = Program();
    const ExportOutcome outcome = ExportTransfer(
        wizard.transfer, {program.editionKey, program.fileNumber, wizard.selectedUsers},
        wizard.frame);
    switch (outcome.kind) {
        case ExportOutcome::Kind::Written:
            return true;
        // Without an import folder nothing reaches the host: never "successful".
        case ExportOutcome::Kind::NoFolder:
        case ExportOutcome::Kind::Refused:
        case ExportOutcome::Kind::WriteFailed:
            break;
    }
    ExplainExportFailure(Program().editionKey, outcome);
    Tk().SetText(control::kErrorText,
                 BuildExportErrorMessage(outcome.path.empty()
                                             ? HostImportFileName("", Program().fileNumber, Now())
                                             : outcome.path));
    return false;
}

}  // namespace vessilo
