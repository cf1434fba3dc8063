#include "ui/wizard/export_step.h"

#include "core/export/export_transfer.h"

namespace vessilo {

void RunExportStep() {
    ExportTransfer();
}

}  // namespace vessilo
