/*
 * Maps a locale name to a Windows primary language number by its leading letters.
 */
#include "platform/locale.h"

namespace vessilo {

int PrimaryLanguageOfLocale(const std::string& localeName) {
    // "de_CH.UTF-8", "de-CH", "fr_FR@euro", "nl", "it": the language is the leading letters.
    std::string language;
    // Stops at the first non-letter, so "de_CH.UTF-8" gives "de". "C" and "POSIX" give "c" and
    // "posix"; these match no entry, as does an empty name, and give 0.
    for (char c : localeName) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c < 'a' || c > 'z') break;
        language += c;
    }
    struct Entry {
        const char* name;
        int id;
    };
    static const Entry kLanguages[] = {{"de", 0x07}, {"en", 0x09}, {"es", 0x0A},
                                       {"fr", 0x0C}, {"it", 0x10}, {"nl", 0x13}};
    for (const Entry& entry : kLanguages) {
        if (language == entry.name) return entry.id;
    }
    return 0;
}

}  // namespace vessilo
