#include "programs/store_commands/store_period.h"

#include "core/open_data/open_data_model.h"

namespace vessilo::store_commands {

std::optional<int64_t> DateStart(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    }
    const open_data::DeviceTime day{parts[0], parts[1], parts[2], 0, 0, 0};
    if (!open_data::IsCalendarTime(day)) return std::nullopt;
    return open_data::CivilSeconds(day);
}

std::string TimeText(int64_t seconds) {
    const open_data::DeviceTime t = open_data::FromCivilSeconds(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

}  // namespace vessilo::store_commands
