#pragma once
// The wizard's action step: hands the finished transfer to the host.

namespace vessilo {

void RunExportStep();

}  // namespace vessilo
