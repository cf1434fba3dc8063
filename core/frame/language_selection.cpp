#include "core/frame/language_selection.h"

#include <cstdint>

#include "core/catalogue/device_table.h"
#include "core/catalogue/language_number.h"
#include "core/catalogue/text_catalogue.h"
#include "core/frame/program_state.h"
#include "core/settings/settings_file.h"
#include "core/text/text_ops.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/registry.h"

namespace vessilo {

namespace {

// "lang\H4LNG_F.LNG" -> "F": the folder part goes with the fixed parts of the file name,
// so a language file named with its folder still gives its letter.
std::string LetterOfLanguageFile(const std::string& value) {
    std::string letter = ReplaceAll(value, "H4LNG_", "");
    const auto slash = letter.rfind('\\');
    if (slash != std::string::npos) letter.erase(0, slash + 1);
    return ReplaceAll(letter, ".LNG", "");
}

std::string LanguageFileOfHelvor5(const std::string& registryKey) {
    std::string folder = ReadRegistryText(RegistryRoot::LocalMachine, registryKey, "path");
    // Without an installation there is no language file; an empty folder would otherwise
    // point at the root of the current drive.
    if (folder.empty()) return "";
    if (folder.back() != '\\') folder += '\\';
    const std::string path = folder + "lang\\language.ini";
    if (NativePath(path).empty()) return "";  // a drive that is not there
    OpenSettings(path);
    SelectGroup("Setup");
    std::string value = ReadSetting("languagefile", "");
    CloseSettings();
    return value;
}

int32_t Low32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

int DefaultLanguageNumber() {
    return LanguageNumberForPrimaryLanguage(UserPrimaryLanguage());
}

std::string HostLanguageLetter(const std::string& editionKey, const std::string& installFolder) {
    const std::string edition = Upper(editionKey);
    if (edition == "HELVOR4" || edition == "HELVOR4 PRO") {
        const std::string key = std::string(kEditionKeyPrefix) + Lower(edition);
        return ReplaceAll(ReadRegistryText(RegistryRoot::LocalMachine, key, "LanguageDLL"),
                          "H4LNG_", "");
    }
    if (edition == "HELVOR5" || edition == "HELVOR5 PRO") {
        return LetterOfLanguageFile(
            LanguageFileOfHelvor5(std::string(kEditionKeyPrefix) + Lower(edition)));
    }
    return installFolder;
}

int LanguageNumberForLetter(const std::string& letter) {
    const std::string upper = Upper(letter);
    if (upper == "D") return 1;
    if (upper == "F") return 2;
    if (upper == "I") return 3;
    // Dutch host files carry N; the Dutch texts are number 5, as for a Dutch locale.
    if (upper == "N") return 5;
    if (upper == "A" || upper == "S") return 0;
    return -1;
}

int SelectLanguageNumber(const std::string& editionKey, const std::string& installFolder,
                         const std::string& settingsPath) {
    const int fromHost = LanguageNumberForLetter(HostLanguageLetter(editionKey, installFolder));
    if (fromHost >= 0) return fromHost;
    OpenSettings(settingsPath);
    SelectGroup("setup");
    const std::string value = ReadSetting("Lang", IntegerText(DefaultLanguageNumber()));
    CloseSettings();
    // Any number stays as read; one without texts shows English.
    return Low32(ReadInteger(value));
}

void ChooseLanguage(const std::string& installFolder) {
    ProgramState& program = Program();
    TextLanguage() =
        SelectLanguageNumber(program.editionKey, installFolder, program.settingsPath);
}

}  // namespace vessilo
