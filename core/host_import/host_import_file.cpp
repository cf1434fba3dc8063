#include "core/host_import/host_import_file.h"

#include "core/format/date.h"
#include "core/host_import/host_import_text.h"
#include "platform/files.h"

namespace vessilo {

int WriteHostImportFile(const std::string& block, const std::string& file,
                        const std::string& usersFilter) {
    if (block.empty() || file.empty()) return kHostImportRefused;
    std::string text;
    if (!BuildHostImportText(block, usersFilter, Now(), text)) return kHostImportRefused;
    return WriteWholeFile(file, text) ? kHostImportWritten : kHostImportWriteFailed;
}

}  // namespace vessilo
