#pragma once
// The period a report covers: whole device days, chosen on the command line as a number of
// days ending with the newest day that has records, from and to dates, or all days.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vessilo::report {

inline constexpr int kDefaultPeriodDays = 14;
inline constexpr int kMostPeriodDays = 36600;  // a century: anything longer is a typing error

struct PeriodChoice {
    bool all = false;            // every day from the oldest to the newest with records
    std::optional<int> days;     // number of days; 14 when neither this nor a date is given
    std::optional<int64_t> from, to;  // day numbers (days since 1970-01-01)
};

struct Period {
    int64_t first = 0, last = -1;  // day numbers, both inside; empty when last < first
    bool Empty() const { return last < first; }
    int64_t Days() const { return Empty() ? 0 : last - first + 1; }
    bool Holds(int64_t day) const { return day >= first && day <= last; }
};

// "YYYY-MM-DD" (a real calendar date) to its day number; nullopt otherwise.
std::optional<int64_t> ParseDay(std::string_view text);

// The choice from the command line's texts ("" where not given): days "N" (1 to 36600) or
// "all", dates as ParseDay reads them. On a wrong text or combination `error` says why.
struct ParsedPeriod {
    PeriodChoice choice;
    std::string error;
};
ParsedPeriod ParsePeriodChoice(const std::string& days, const std::string& from,
                               const std::string& to);

// The days the choice covers, given the oldest and newest day with records (none when the
// import holds none). With a date named, the period holds it even where no record does.
Period ResolvePeriod(const PeriodChoice& choice, std::optional<int64_t> oldest,
                     std::optional<int64_t> newest);

}  // namespace vessilo::report
