/*
 * Turns the command line's period options into a PeriodChoice, then resolves that choice against
 * the oldest and newest day with records. ParsePeriodChoice checks the texts and their combination
 * and stops at the first error. ResolvePeriod expects a choice that passed those checks.
 */
#include "core/report/report_period.h"

#include <algorithm>
#include <tuple>

#include "core/open_data/open_data_model.h"

namespace vessilo::report {

std::optional<int64_t> ParseDay(std::string_view text) {
    // Only the exact form YYYY-MM-DD passes; every digit position is checked, so signs and spaces
    // fail.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        for (size_t k = starts[i]; k < starts[i] + lengths[i]; ++k) {
            if (text[k] < '0' || text[k] > '9') return std::nullopt;
            parts[i] = parts[i] * 10 + (text[k] - '0');
        }
    }
    const open_data::DeviceTime time{parts[0], parts[1], parts[2], 0, 0, 0};
    // Midnight gives an exact multiple of a day's seconds, so plain division yields the day number
    // even before 1970.
    if (parts[0] < 1900 || !open_data::IsCalendarTime(time)) return std::nullopt;
    return open_data::CivilSeconds(time) / 86400;
}

ParsedPeriod ParsePeriodChoice(const std::string& days, const std::string& from,
                               const std::string& to) {
    ParsedPeriod parsed;
    PeriodChoice& choice = parsed.choice;
    if (days == "all") {
        choice.all = true;
    } else if (!days.empty()) {
        int value = 0;
        // More than six characters fail at once, which keeps value inside int. After a non-digit,
        // value stops growing and the text is refused.
        bool digits = days.size() <= 6;
        for (char c : days) {
            digits = digits && c >= '0' && c <= '9';
            if (digits) value = value * 10 + (c - '0');
        }
        if (!digits || value < 1 || value > kMostPeriodDays) {
            parsed.error = "--days must be a number of days from 1 to 36600 or \"all\", not \"" +
                           days + "\"";
            return parsed;
        }
        choice.days = value;
    }
    // Both dates go through one loop; each tuple holds the option's name for the message, its text
    // and where the parsed day goes.
    for (const auto& [name, text, target] :
         {std::tuple{"--from", &from, &choice.from}, std::tuple{"--to", &to, &choice.to}}) {
        if (text->empty()) continue;
        *target = ParseDay(*text);
        if (!*target) {
            parsed.error =
                std::string(name) + " must be a date such as 2026-03-01, not \"" + *text + "\"";
            return parsed;
        }
    }
    // Only two named dates are cross-checked, so --days with one date is allowed. Dates 36600 days
    // apart span 36601 days, hence >=.
    if (choice.from && choice.to) {
        if (*choice.from > *choice.to) parsed.error = "--from is after --to";
        else if (choice.days) parsed.error = "--days, --from and --to together say too much";
        else if (*choice.to - *choice.from >= kMostPeriodDays)
            parsed.error = "--from and --to are more than 36600 days apart";
    }
    return parsed;
}

Period ResolvePeriod(const PeriodChoice& choice, std::optional<int64_t> oldest,
                     std::optional<int64_t> newest) {
    const int64_t days = choice.days.value_or(kDefaultPeriodDays);
    Period period;
    // With all, named dates trim the span; with no records the period is empty unless both dates
    // are named.
    if (choice.all) {
        if (!oldest || !newest) {
            if (choice.from && choice.to) return {*choice.from, *choice.to};
            return period;
        }
        return {choice.from.value_or(*oldest), choice.to.value_or(*newest)};
    }
    if (choice.from && choice.to) return {*choice.from, *choice.to};
    if (choice.from) {
        // With --days the span counts forward from the date: from day 100 for 14 days gives 100 to
        // 113.
        if (choice.days) return {*choice.from, *choice.from + days - 1};
        // --from alone runs to the newest day but never ends before the from day itself.
        return {*choice.from, std::max(*choice.from, newest.value_or(*choice.from))};
    }
    // --to counts back: to day 113 with the default 14 gives 100 to 113.
    if (choice.to) return {*choice.to - days + 1, *choice.to};
    // With no records and no date named, the period stays empty (first 0, last -1).
    if (!newest) return period;
    return {*newest - days + 1, *newest};
}

}  // namespace vessilo::report
