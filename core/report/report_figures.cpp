/*
 * Works out the per-day view of an import. Records are grouped by device date, and basal
 * deliveries become segments cut at midnight, each with the rate in force. It also finds the
 * device's glucose goal and a daily insulin average. SplitIntoDays feeds SummariseInsulin, which
 * prefers the device's complete daily totals and otherwise computes from a day's segments and
 * boluses. Day numbers are CivilSeconds floored by the seconds in a day, so times before 1970 get
 * negative numbers.
 */
#include "core/report/report_figures.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "core/open_data/decimal_text.h"

namespace vessilo::report {

using namespace open_data;

namespace {

// Rounds toward minus infinity, unlike C++ division: FloorDiv(-1, 86400) is -1 where -1 / 86400 is
// 0, so a second before midnight stays on the day before.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int64_t DayNumber(const DeviceTime& time) {
    return FloorDiv(CivilSeconds(time), kSecondsPerDay);
}

bool IsComplete(const DailyTotal& total) {
    return total.basal && total.bolus && !total.inProgress && total.error.empty();
}

// A day's basal from its segments, when they cover all of it with known rates.
std::optional<double> ComputedBasal(const Day& day) {
    int64_t covered = 0;
    double units = 0;
    for (const BasalSegment& segment : day.basal) {
        // One segment without a rate makes the whole day's basal unknown.
        if (!segment.rate) return std::nullopt;
        covered += segment.end - segment.start;
        units += *segment.rate * static_cast<double>(segment.end - segment.start) / 3600.0;
    }
    // A minute's slack: the device stamps its records to the second.
    if (covered < kSecondsPerDay - 60) return std::nullopt;
    return units;
}

}  // namespace

double ToDouble(const Decimal& value) {
    double result = static_cast<double>(value.units);
    // Divides by ten once per step of scale: units 45 with scale 1 gives 4.5.
    for (int i = 0; i < value.scale; ++i) result /= 10.0;
    return result;
}

double DeliveredBolus(const Bolus& bolus) {
    // Normal and extended are summed when either is present; the total is used only when both are
    // missing, and a bolus with none of the three gives 0.
    if (!bolus.normal && !bolus.extended) return bolus.total ? ToDouble(*bolus.total) : 0.0;
    return (bolus.normal ? ToDouble(*bolus.normal) : 0.0) +
           (bolus.extended ? ToDouble(*bolus.extended) : 0.0);
}

std::vector<Day> SplitIntoDays(const Document& document) {
    // This is the widest span of day numbers whose seconds fit in int64, so every record is
    // included and (last + 1) * kSecondsPerDay cannot overflow.
    return SplitIntoDays(document, INT64_MIN / kSecondsPerDay + 1, INT64_MAX / kSecondsPerDay - 1);
}

std::vector<Day> SplitIntoDays(const Document& document, int64_t first, int64_t last) {
    std::map<int64_t, Day> days;
    // The newest day is found over all records, not only those in range, so a basal running from
    // the last record stops at that day's end instead of opening later days.
    int64_t lastDay = INT64_MIN;
    for (const Datum& datum : document.data)
        lastDay = std::max(lastDay, DayNumber(datum.deviceTime));
    const int64_t periodEnd = lastDay == INT64_MIN ? 0 : (lastDay + 1) * kSecondsPerDay;

    // Holds the latest scheduled rate in document order, including records before the period. A
    // temporary basal given only as a percentage is scaled from it; with no earlier scheduled
    // rate, that basal has no rate.
    std::optional<double> scheduledRate;
    for (const Datum& datum : document.data) {
        const int64_t number = DayNumber(datum.deviceTime);
        if (number >= first && number <= last) {
            // The std::map keeps days sorted by number, and operator[] creates a day on first use.
            Day& day = days[number];
            day.number = number;
            day.records.push_back(&datum);
        }

        const auto* basal = std::get_if<Basal>(&datum.payload);
        if (!basal) continue;
        BasalSegment segment;
        segment.datum = &datum;
        segment.delivery = basal->delivery;
        switch (basal->delivery) {
            case Basal::Delivery::Scheduled:
                // Sets both the segment's rate and the scheduled rate that later temporary
                // percentages scale.
                if (basal->rate) segment.rate = scheduledRate = ToDouble(*basal->rate);
                break;
            case Basal::Delivery::Temp:
                if (basal->rate) {
                    segment.rate = ToDouble(*basal->rate);
                } else if (basal->percent && scheduledRate) {
                    // The percent is multiplied as it stands: 0.5 on a scheduled 1.2 U/h gives 0.6
                    // U/h.
                    segment.rate = ToDouble(*basal->percent) * *scheduledRate;
                }
                break;
            case Basal::Delivery::Suspend:
                segment.rate = 0.0;
                break;
        }
        // The rate bookkeeping above runs first, so a record without a positive duration still
        // updates the scheduled rate while making no segment.
        if (!basal->durationMs || *basal->durationMs <= 0) continue;
        // The interval is clipped to the requested days and to the end of the newest record's day;
        // durationMs is cut to whole seconds.
        const int64_t start = std::max(CivilSeconds(datum.deviceTime), first * kSecondsPerDay);
        const int64_t end = std::min({CivilSeconds(datum.deviceTime) + *basal->durationMs / 1000,
                                      periodEnd, (last + 1) * kSecondsPerDay});
        // Cuts at each midnight. A two-hour segment starting 23:00 becomes 23:00 to midnight on
        // its day and midnight to 01:00 on the next, both pieces keeping the same rate and datum.
        for (int64_t from = start; from < end;) {
            const int64_t n = FloorDiv(from, kSecondsPerDay);
            const int64_t to = std::min(end, (n + 1) * kSecondsPerDay);
            Day& part = days[n];
            part.number = n;
            BasalSegment piece = segment;
            piece.start = from;
            piece.end = to;
            part.basal.push_back(piece);
            from = to;
        }
    }
    std::vector<Day> result;
    result.reserve(days.size());
    for (auto& entry : days) result.push_back(std::move(entry.second));
    return result;
}

TargetRange FindTargetRange(const Document& document) {
    TargetRange range;
    if (!document.pumpSettings) return range;
    std::optional<int> low, high;
    for (const auto& setting : document.pumpSettings->deviceSettings) {
        if (setting.first == "BG_GOAL_LOW") low = ParseWhole(setting.second);
        if (setting.first == "BG_GOAL_UP") high = ParseWhole(setting.second);
    }
    // Both settings must parse, low must be positive and below high; otherwise 70 to 180 stays
    // with fromDevice false. A repeated setting keeps its last value.
    if (low && high && *low > 0 && *low < *high) {
        range.low = *low;
        range.high = *high;
        range.fromDevice = true;
    }
    return range;
}

bool CountsInStatistics(const Smbg& reading) {
    return !reading.controlSolution.value_or(false) &&
           !reading.excludedFromStatistics.value_or(false) && !reading.deleted.value_or(false);
}

InsulinSummary SummariseInsulin(const Document& document, const std::vector<Day>& days) {
    std::map<int64_t, const DailyTotal*> summaries;
    for (const Datum& datum : document.data) {
        const auto* total = std::get_if<DailyTotal>(&datum.payload);
        // When two complete totals carry the same date, the later one in the document wins.
        if (total && IsComplete(*total)) summaries[DayNumber(total->date)] = total;
    }
    InsulinSummary result;
    for (const Day& day : days) {
        DayInsulin insulin;
        insulin.day = day.number;
        const auto summary = summaries.find(day.number);
        if (summary != summaries.end()) {
            insulin.basal = ToDouble(*summary->second->basal);
            insulin.bolus = ToDouble(*summary->second->bolus);
            insulin.fromSummary = true;
            ++result.summaryDays;
        } else {
            const auto basal = ComputedBasal(day);
            // A day with neither a complete summary nor fully covered basal is dropped, so it
            // counts in neither the sums nor the divisor.
            if (!basal) continue;
            insulin.basal = *basal;
            for (const Datum* datum : day.records) {
                if (const auto* bolus = std::get_if<Bolus>(&datum->payload)) {
                    insulin.bolus += DeliveredBolus(*bolus);
                }
            }
            ++result.computedDays;
        }
        result.basal += insulin.basal;
        result.bolus += insulin.bolus;
        result.days.push_back(insulin);
    }
    // The average is taken over the days kept, not the days asked for; with none kept, every
    // figure stays 0.
    if (!result.days.empty()) {
        result.basal /= static_cast<double>(result.days.size());
        result.bolus /= static_cast<double>(result.days.size());
    }
    result.total = result.basal + result.bolus;
    return result;
}

}  // namespace vessilo::report
