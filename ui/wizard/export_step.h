#pragma once
// The wizard's action step: hands the finished transfer to the host.

namespace vessilo {

// False when the transfer did not reach the host's import folder; the error page's text and
// icon are then in place. Without an import folder there is nowhere to write: the status line
// names the host and the step counts as done.
bool RunExportStep();

}  // namespace vessilo
