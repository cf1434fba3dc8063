#include "platform/locale.h"

#include <cstdlib>

namespace vessilo {

int PrimaryLanguageOfLocale(const std::string& localeName) {
    // "de_CH.UTF-8", "fr_FR@euro", "nl-BE", "it": the language is the leading letters.
    std::string language;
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

int UserPrimaryLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return PrimaryLanguageOfLocale(value);
    }
    return 0;
}

}  // namespace vessilo
