/*
 * Maps a Windows primary language identifier to the catalogue's language number.
 */
#include "core/catalogue/language_number.h"

namespace vessilo {

int LanguageNumberForPrimaryLanguage(int primaryLanguage) {
    // Example: 0x040C masks to 0x0C and gives French, which is 2.
    switch (primaryLanguage & 0xFF) {
        case 0x07:
            return 1;  // German
        case 0x0A:
            return 4;  // Spanish
        case 0x0C:
            return 2;  // French
        case 0x10:
            return 3;  // Italian
        case 0x13:
            return 5;  // Dutch
        default:
            return 0;
    }
}

}  // namespace vessilo
