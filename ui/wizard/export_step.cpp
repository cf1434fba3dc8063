#include "ui/wizard/export_step.h"

#include "core/export/export_transfer.h"
#include "core/frame/program_state.h"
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
        case ExportOutcome::Kind::NoFolder:
            return true;
        case ExportOutcome::Kind::Refused:
        case ExportOutcome::Kind::WriteFailed:
            break;
    }
    Tk().SetText(control::kErrorText, BuildExportErrorMessage(outcome.path));
    return false;
}

}  // namespace vessilo
