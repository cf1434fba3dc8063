/*
 * Formats device-time seconds as a date and clock time by splitting them into civil fields and
 * printing them zero-padded.
 */
#include "programs/store_commands/store_period.h"

#include <cstdio>

#include "core/open_data/open_data_model.h"

namespace vessilo::store_commands {

std::string TimeText(int64_t seconds) {
    const open_data::DeviceTime t = open_data::FromCivilSeconds(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

}  // namespace vessilo::store_commands
