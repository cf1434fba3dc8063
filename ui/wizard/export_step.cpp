#include "ui/wizard/export_step.h"

namespace vessilo {

void RunExportStep() {}

}  // namespace vessilo
