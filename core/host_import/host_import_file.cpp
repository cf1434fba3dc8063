/*
 * Turns a transfer read into the host import text and writes it to one named file, reporting the
 * outcome as one of three codes.
 */
#include "core/host_import/host_import_file.h"

#include "core/format/date.h"
#include "core/host_import/host_import_text.h"
#include "platform/files.h"

namespace vessilo {

int WriteHostImportFile(const TransferResult& transfer, const std::string& file,
                        const std::string& usersFilter) {
    if (transfer.block.empty() || file.empty()) return kHostImportRefused;
    std::string text;
    // Now() is the export moment: every section's From date starts there.
    if (!BuildHostImportText(transfer.block, transfer.records, usersFilter, Now(), text)) {
        return kHostImportRefused;
    }
    return WriteWholeFile(file, text) ? kHostImportWritten : kHostImportWriteFailed;
}

}  // namespace vessilo
