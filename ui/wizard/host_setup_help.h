#pragma once
// For a person who runs the wizard without the host: on standard error, what the host's
// installation lacks and where it is read from, with an example; the dialogs the host
// knows stay as they are.

#include <string>

#include "core/host_import/export_transfer.h"

namespace vessilo {

// The edition's installation ("path") is missing.
void ExplainMissingInstallation(const std::string& editionKey);

// The host import file could not be placed.
void ExplainExportFailure(const std::string& editionKey, const ExportOutcome& outcome);

// A transfer ended in failure: where nothing was found on the drives, how drives are linked.
void ExplainTransferFailure(int device, const std::string& failedAnswer);

}  // namespace vessilo
