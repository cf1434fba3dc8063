#pragma once
// Chooses the wizard's language once at start-up: the host edition's language file first,
// then the program's own settings ("setup" / "Lang"), then the user's locale.
// Reads the registry and files through the platform layer; writes nothing.

#include <string>

namespace vessilo {

// Language number of the user's locale (German 1, French 2, Italian 3, Spanish 4, Dutch 5,
// else English 0).
int DefaultLanguageNumber();

// The host's language letter text for the edition: "LanguageDLL" for HELVOR4 and
// HELVOR4 PRO, "languagefile" of "lang\language.ini" below the installation for HELVOR5
// and HELVOR5 PRO, each with the fixed parts of the file name removed; for any other
// edition the installation folder text itself. "" when the host names nothing.
std::string HostLanguageLetter(const std::string& editionKey, const std::string& installFolder);

// Language number for a letter text (any case): D 1, F 2, I 3, N 5, A and S 0; -1 when
// the letter names no language and the fallback decides.
int LanguageNumberForLetter(const std::string& letter);

// The whole choice; `installFolder` is the "path" value read for the edition at start-up.
int SelectLanguageNumber(const std::string& editionKey, const std::string& installFolder,
                         const std::string& settingsPath);

// SelectLanguageNumber for the program's edition key and settings file, stored as the
// program-wide language number.
void ChooseLanguage(const std::string& installFolder);

}  // namespace vessilo
