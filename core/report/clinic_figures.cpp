/*
 * Works out first-page figures for one period. FiguresFor splits the document into the period's
 * days, then notes whether the whole document has any bolus or basal record. CountGlucose then
 * fills the glucose statistics, the consensus bands, the two-hour slots and the reading
 * sufficiency. CountInsulin adds the per-day counts of boluses, carbohydrate entries and reservoir
 * changes. It also aligns the insulin summary with every day of the period.
 */
#include "core/report/clinic_figures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vessilo::report {

using namespace open_data;

namespace {

// Mean and sample standard deviation in one pass (Welford: no loss over a year of readings).
struct Moments {
    int n = 0;
    double mean = 0, m2 = 0;
    // For readings 100 and 120: after the first, mean is 100 and m2 is 0; the second gives delta
    // 20, mean 110 and m2 20 * 10 = 200, so Sd is sqrt(200 / 1), about 14.1.
    void Add(double value) {
        ++n;
        const double delta = value - mean;
        mean += delta / n;
        m2 += delta * (value - mean);
    }
    std::optional<double> Sd() const {
        if (n < 2) return std::nullopt;
        return std::sqrt(m2 / (n - 1));
    }
};

int64_t SecondsInDay(const DeviceTime& time) {
    return time.hour * 3600 + time.minute * 60 + time.second;
}

void Summarise(TimeSlot& slot) {
    // Sorted first, since Quantile needs sorted values; the slot's values stay sorted afterwards.
    std::sort(slot.values.begin(), slot.values.end());
    Moments moments;
    for (int value : slot.values) {
        moments.Add(value);
        if (value < kStandardLow) ++slot.below;
        else if (value > kStandardHigh) ++slot.above;
        else ++slot.within;
    }
    slot.mean = moments.mean;
    slot.sd = moments.Sd();
    // An empty slot keeps median and quartiles at 0 and its sd empty.
    if (slot.values.empty()) return;
    slot.median = Quantile(slot.values, 0.5);
    slot.q25 = Quantile(slot.values, 0.25);
    slot.q75 = Quantile(slot.values, 0.75);
}

void CountGlucose(PeriodFigures& figures, const TargetRange& deviceRange) {
    GlucoseStatistics& glucose = figures.glucose;
    Moments moments;
    std::map<int64_t, int> perDay;
    for (const Day& day : figures.days) {
        for (const Datum* datum : day.records) {
            const auto* reading = std::get_if<Smbg>(&datum->payload);
            if (!reading) continue;
            // Readings that CountsInStatistics rejects only raise notCounted and appear in no
            // other figure.
            if (!CountsInStatistics(*reading)) {
                ++glucose.notCounted;
                continue;
            }
            const int value = reading->value;
            moments.Add(value);
            ++perDay[day.number];
            ++glucose.bands[BandOf(value)];
            // Both ends of the device's goal count as within.
            if (value < deviceRange.low) ++glucose.deviceBelow;
            else if (value > deviceRange.high) ++glucose.deviceAbove;
            else ++glucose.deviceWithin;
            // The two levels are checked separately, so one reading can count in both.
            if (value < kHypoLevel1) ++glucose.under70;
            if (value < kHypoLevel2) ++glucose.under54;
            // A reading at 13:45:00 is 49500 seconds, which is hour 13 and slot 6 (first hour 12).
            // The clamp keeps any out-of-range time in slots 0 to kSlots - 1.
            const int slot = static_cast<int>(SecondsInDay(datum->deviceTime) / 3600) / kSlotHours;
            figures.slots[std::clamp(slot, 0, kSlots - 1)].values.push_back(value);
        }
    }
    glucose.count = moments.n;
    glucose.mean = moments.mean;
    glucose.sd = moments.Sd();
    // For example, mean 150 and sd 45 give a cv of 30%.
    if (glucose.sd && glucose.mean > 0) glucose.cv = 100.0 * *glucose.sd / glucose.mean;
    const double weeks = static_cast<double>(figures.period.Days()) / 7.0;
    if (weeks > 0) {
        // Over 14 days (2 weeks), 3 readings under 70 give 1.5 per week.
        glucose.under70PerWeek = glucose.under70 / weeks;
        glucose.under54PerWeek = glucose.under54 / weeks;
    }
    for (int i = 0; i < kSlots; ++i) {
        figures.slots[i].firstHour = i * kSlotHours;
        Summarise(figures.slots[i]);
    }
    Sufficiency& sufficiency = figures.sufficiency;
    const int64_t periodDays = figures.period.Days();
    sufficiency.periodDays = periodDays;
    if (periodDays > 0) {
        sufficiency.readingsPerDay = static_cast<double>(glucose.count) / periodDays;
        int64_t enough = 0;
        // Days with no counted reading are missing from perDay, so they also count toward
        // daysUnder4. Over 14 days with 10 days of 4 or more readings, daysUnder4 is 4.
        for (const auto& entry : perDay) enough += entry.second >= 4 ? 1 : 0;
        sufficiency.daysUnder4 = static_cast<int>(periodDays - enough);
    }
}

void CountInsulin(PeriodFigures& figures, const Document& document) {
    Sufficiency& sufficiency = figures.sufficiency;
    PeriodInsulin& insulin = figures.insulin;
    int boluses = 0, carbEntries = 0;
    double carbGrams = 0;
    for (const Day& day : figures.days) {
        if (!day.records.empty()) ++sufficiency.daysWithData;
        for (const Datum* datum : day.records) {
            if (std::holds_alternative<Bolus>(datum->payload)) ++boluses;
            if (const auto* food = std::get_if<Food>(&datum->payload)) {
                ++carbEntries;
                carbGrams += food->carbohydrateGrams;
            }
            const auto* event = std::get_if<DeviceEvent>(&datum->payload);
            if (event && event->kind == DeviceEvent::Kind::ReservoirChange) {
                ++sufficiency.reservoirChanges;
            }
        }
    }
    insulin.summary = SummariseInsulin(document, figures.days);
    const double periodDays = static_cast<double>(figures.period.Days());
    if (periodDays > 0) {
        sufficiency.bolusesPerDay = insulin.bolusesPerDay = boluses / periodDays;
        sufficiency.carbEntriesPerDay = carbEntries / periodDays;
        insulin.carbGramsPerDay = carbGrams / periodDays;
    }
    size_t known = 0;
    // A merge walk over the period and the summary, which relies on the summary days being in
    // ascending order. A day absent from the summary keeps an empty known.
    for (int64_t day = figures.period.first; day <= figures.period.last; ++day) {
        InsulinDay entry;
        entry.day = day;
        while (known < insulin.summary.days.size() && insulin.summary.days[known].day < day) {
            ++known;
        }
        if (known < insulin.summary.days.size() && insulin.summary.days[known].day == day) {
            entry.known = insulin.summary.days[known];
        }
        insulin.days.push_back(entry);
    }
}

}  // namespace

GlucoseBand BandOf(int mgdl) {
    // Each edge is the lowest value of the next band: 69 is kLow, 70 and 180 are kInRange, 181 is
    // kHigh, and 251 is kVeryHigh.
    if (mgdl < kBandEdges[0]) return kVeryLow;
    if (mgdl < kBandEdges[1]) return kLow;
    if (mgdl < kBandEdges[2]) return kInRange;
    if (mgdl < kBandEdges[3]) return kHigh;
    return kVeryHigh;
}

double Quantile(const std::vector<int>& sorted, double q) {
    if (sorted.empty()) return 0;
    // For {80, 100, 120, 160} and q = 0.25 the position is 0.75, giving 80 + 0.75 * 20 = 95; for q
    // = 0.5 the position is 1.5, giving 110. A single value returns itself, because above is
    // clamped to the last index.
    const double position = q * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(position));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + fraction * (sorted[above] - sorted[below]);
}

PeriodFigures FiguresFor(const Document& document, const Period& period,
                         const TargetRange& deviceRange) {
    PeriodFigures figures;
    figures.period = period;
    // An empty period leaves days empty, so every count stays 0 and the per-day and per-week
    // divisions are skipped.
    if (!period.Empty()) figures.days = SplitIntoDays(document, period.first, period.last);
    // This looks at the whole document, not only the period, and stops at the first bolus or basal
    // record.
    for (const Datum& datum : document.data) {
        if (std::holds_alternative<Bolus>(datum.payload) ||
            std::holds_alternative<Basal>(datum.payload)) {
            figures.hasInsulin = true;
            break;
        }
    }
    CountGlucose(figures, deviceRange);
    CountInsulin(figures, document);
    return figures;
}

}  // namespace vessilo::report
