#include "platform/locale.h"

#include <windows.h>

namespace vessilo {
namespace {

int Supported(int primary) {
    switch (primary) {
        case 0x07:
        case 0x09:
        case 0x0A:
        case 0x0C:
        case 0x10:
        case 0x13:
            return primary;
        default:
            return 0;
    }
}

}  // namespace

int PrimaryLanguageOfLocale(const std::string& localeName) {
    // "de-CH", "fr_FR@euro", "nl", "it": the language is the leading letters.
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
    return Supported(PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())));
}

}  // namespace vessilo
