/*
 * Gives the user's default primary language identifier when it is one of the six handled here, and
 * 0 otherwise.
 */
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

int UserPrimaryLanguage() {
    return Supported(PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())));
}

}  // namespace vessilo
