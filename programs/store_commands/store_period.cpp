#include "programs/store_commands/store_period.h"

#include "core/open_data/open_data_model.h"
#include "core/report/report_period.h"

namespace vessilo::store_commands {

std::optional<int64_t> DateStart(const std::string& text) {
    // The same dates as the report's --from and --to.
    const std::optional<int64_t> day = report::ParseDay(text);
    if (!day) return std::nullopt;
    return *day * 86400;
}

std::string TimeText(int64_t seconds) {
    const open_data::DeviceTime t = open_data::FromCivilSeconds(seconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

}  // namespace vessilo::store_commands
