/*
 * Picks the user's primary language from the first non-empty of LC_ALL, LC_MESSAGES and LANG; 0
 * when none is set.
 */
#include "platform/locale.h"

#include <cstdlib>

namespace vessilo {

int UserPrimaryLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return PrimaryLanguageOfLocale(value);
    }
    return 0;
}

}  // namespace vessilo
