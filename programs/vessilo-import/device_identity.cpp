/*
 * Builds the device id by keeping ASCII letters and digits and joining the runs between them with
 * single dashes.
 */
#include "programs/vessilo-import/device_identity.h"

namespace vessilo::batch {

std::string DeviceIdOf(const std::string& modelAndSerial) {
    std::string clean;
    for (char c : modelAndSerial) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (plain) {
            clean += c;
        } else if (!clean.empty() && clean.back() != '-') {
            clean += '-';
        }
    }
    while (!clean.empty() && clean.back() == '-') clean.pop_back();
    return clean;
}

}  // namespace vessilo::batch
