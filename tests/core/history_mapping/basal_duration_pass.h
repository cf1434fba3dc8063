#pragma once
// The basal duration rule as a separate pass over finished records (final order, oldest
// first, standard record template): the reference the mapping's streaming fill is checked
// against. Every basal-rate record's DESC becomes the minutes until the next datatype-15
// record that is not a correction; only DESC changes.

#include <string>
#include <string_view>
#include <vector>

#include "core/format/date.h"
#include "core/importers/history/history_mapping.h"
#include "core/records/basal_duration.h"
#include "core/text/text_walker.h"

namespace vessilo {
namespace test {

inline void ApplyBasalDurations(std::vector<std::string>& items) {
    constexpr int kDate = 2, kTime = 3, kType = 7, kDesc = 10, kComment = 11;  // 1-based
    FieldSplit split;
    BasalDurationChain durations;
    for (std::size_t k = items.size(); k-- > 0;) {
        split.Reset(items[k], '|');
        const std::string_view type = split.Field(kType);
        if (type != "15" || split.Field(kComment).find("CORRECTION") != std::string_view::npos) {
            continue;
        }
        const std::string moment =
            std::string(split.Field(kDate)) +
            std::string(split.Field(kTime).empty() ? std::string_view("0") : split.Field(kTime));
        const DateValue own = ParseCompactDate(moment);
        if (!split.Field(kDesc).empty()) {
            std::string rebuilt;
            const auto& parts = split.Items();
            for (std::size_t p = 0; p < parts.size(); ++p) {
                if (p > 0) rebuilt += '|';
                rebuilt += static_cast<int>(p) + 1 == kDesc ? BasalDurationText(durations, own)
                                                            : std::string(parts[p]);
            }
            items[k] = rebuilt;
        }
        durations.EndAt(own);
    }
}

}  // namespace test
}  // namespace vessilo
