/*
 * Explains, for an edition whose import folder gets no native path here, which drive link under
 * the prefix is missing and how to add it. It returns "" when the folder is unset or resolves.
 */
#include "programs/vessilo-import/import_folder_problem.h"

#include "core/catalogue/device_table.h"
#include "core/host_import/export_transfer.h"
#include "core/text/codepage1252.h"
#include "platform/files.h"

namespace vessilo::batch {

std::string ImportFolderProblem(const std::string& editionKey) {
    const std::string folder = HostImportFolder(editionKey);
    if (folder.empty() || !NativePath(folder).empty()) return "";
    const std::string links = PrefixFolder() + "/dosdevices";
    // OR-ing 0x20 lowers an ASCII capital and subtracting 32 raises it again, so a folder starting
    // "D:" names drive "D:" and the link "d:".
    const char letter = static_cast<char>(folder[0] | 0x20);
    return "the import folder " + Cp1252ToUtf8(folder) + " (value \"importdir\" of " +
           std::string(kEditionKeyPrefix) + Cp1252ToUtf8(editionKey) + ") is on drive " +
           static_cast<char>(letter - 32) + ":, which has no link in " + links +
           "; link it (ln -s /path/of/the/drive " + links + "/" + letter +
           ":) or name a folder of this machine; nothing was imported";
}

}  // namespace vessilo::batch
