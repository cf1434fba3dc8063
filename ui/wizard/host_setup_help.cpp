/*
 * Writes explanations to standard error, each prefixed with the program name and flushed at once.
 * They cover a missing installation path, an export that found no import folder or could not write
 * into it, and a controller transfer that found no history file on the drives. The registry
 * examples use the prefix folder when there is one, and otherwise a fixed drive path.
 */
#include "ui/wizard/host_setup_help.h"

#include <cstdio>

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/device_table.h"
#include "core/text/codepage1252.h"
#include "platform/files.h"
#include "platform/registry.h"

namespace vessilo {
namespace {

void Say(const std::string& text) {
    std::fprintf(stderr, "bg_vessilo: %s\n", text.c_str());
    std::fflush(stderr);
}

std::string Example(const std::string& editionKey) {
    // The fallback has doubled backslashes because it sits inside a quoted value of a .reg
    // example, where a backslash must be escaped.
    const std::string prefix = PrefixFolder().empty() ? "C:\\\\HELVOR" : PrefixFolder();
    return "For example:\n"
           "Windows Registry Editor Version 5.00\n\n"
           "[HKEY_LOCAL_MACHINE\\" + std::string(kEditionKeyPrefix) + editionKey + "]\n"
           "\"path\"=\"" + prefix + "/host/\"\n"
           "\"importdir\"=\"" + prefix + "/import\"";
}

std::string Key(const std::string& editionKey) {
    return std::string(kEditionKeyPrefix) + editionKey;
}

}  // namespace

void ExplainMissingInstallation(const std::string& editionKey) {
    const std::string edition = Cp1252ToUtf8(editionKey);
    std::string text = "the host edition \"" + edition + "\" is not installed: " +
                       RegistryLocation() + " has no value \"path\" (the host's installation "
                       "folder) under HKEY_LOCAL_MACHINE\\" + Key(edition);
    // The current-user value is read only to tell the person it exists but is ignored. The lookup
    // uses the raw key, while the text shows the converted one.
    if (!ReadRegistryText(RegistryRoot::CurrentUser, Key(editionKey), "path").empty()) {
        text += "; the one under HKEY_CURRENT_USER is not read for it";
    }
    Say(text + ". " + Example(edition));
}

void ExplainExportFailure(const std::string& editionKey, const ExportOutcome& outcome) {
    const std::string edition = Cp1252ToUtf8(editionKey);
    if (outcome.kind == ExportOutcome::Kind::NoFolder) {
        Say("the data was read but not handed over: " + RegistryLocation() +
            " names no import folder (value \"importdir\" under HKEY_CURRENT_USER or "
            "HKEY_LOCAL_MACHINE\\" + Key(edition) + "). " + Example(edition));
        return;
    }
    // A Refused outcome gets no explanation here; only NoFolder and WriteFailed are described.
    if (outcome.kind != ExportOutcome::Kind::WriteFailed) return;
    const std::string folder = HostImportFolder(editionKey);
    // An empty native path means the folder's drive letter has no link. The link name lowercases
    // that letter with | 0x20, so 'E' becomes 'e'.
    if (NativePath(folder).empty()) {
        Say("the import folder " + Cp1252ToUtf8(folder) + " is on a drive that is not there: link "
            "its letter in " + PrefixFolder() + "/dosdevices (ln -s /path/of/the/drive " +
            PrefixFolder() + "/dosdevices/" + static_cast<char>(folder[0] | 0x20) + ":)");
        return;
    }
    Say("the host import file could not be written into the import folder " +
        Cp1252ToUtf8(folder) + (outcome.reason.empty() ? "" : ": " + outcome.reason) +
        "; check that the folder exists and may be written to");
}

void ExplainTransferFailure(int device, const std::string& failedAnswer) {
    // Only a controller-cable failure whose answer starts with NOT FOUND is explained; rfind from
    // position 0 is a prefix test.
    if (device != device::kControllerCable || failedAnswer.rfind("NOT FOUND", 0) != 0) return;
    if (PrefixFolder().empty()) return;  // real drive letters: the dialog says it all
    Say("no controller history file (*.hxf) at the top of the drives A: to Z:. Drive letters "
        "are the links a: to z: in " + PrefixFolder() + "/dosdevices; link the folder the "
        "controller is mounted on, for example: ln -s /media/$USER/CONTROLLER " + PrefixFolder() +
        "/dosdevices/e:");
}

}  // namespace vessilo
