/*
 * Names the payload kinds and enum values for export, puts records in export order and converts
 * device clock readings to and from seconds. SortData and SortOrder take their order from
 * SortOrderWithTimes. It gives each record a key made of its device time (through one CivilClock),
 * the rank of its log and its record number. The time helpers read a DeviceTime as if it were UTC,
 * so the seconds are only good for ordering and for differences.
 */
#include "core/open_data/open_data_model.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string_view>
#include <tuple>

#include "core/format/date.h"

namespace vessilo::open_data {

namespace {

// There is one overload for each Payload alternative, so adding a kind to the variant without a
// name here fails to compile at std::visit.
struct TypeNamer {
    const char* operator()(const Smbg&) const { return "smbg"; }
    const char* operator()(const Bolus&) const { return "bolus"; }
    const char* operator()(const Wizard&) const { return "wizard"; }
    const char* operator()(const Basal&) const { return "basal"; }
    const char* operator()(const Food&) const { return "food"; }
    const char* operator()(const DeviceEvent&) const { return "deviceEvent"; }
    const char* operator()(const DailyTotal&) const { return "dailyTotal"; }
};

// By length first: only "alarm" and "meter" share one.
int LogRank(std::string_view log) {
    // Ranks are settings 0, history 1, alarm 2 and meter 3. Any other log, "summary" among them,
    // gets 4 and sorts after all four within the same second.
    switch (log.size()) {
        case 8: return log == "settings" ? 0 : 4;
        case 7: return log == "history" ? 1 : 4;
        case 5: return log == "alarm" ? 2 : log == "meter" ? 3 : 4;
        default: return 4;
    }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const StaticText& text) { return out << text.view(); }
std::ostream& operator<<(std::ostream& out, const SharedText& text) { return out << text.view(); }

const char* TypeName(const Payload& payload) { return std::visit(TypeNamer{}, payload); }

const char* BolusKindName(Bolus::Kind kind) {
    // Indexed by the enum's value, so the entries must follow Kind's declaration order:
    // DualSquare, value 2, gives "dual/square".
    static const char* const kNames[] = {"normal", "square", "dual/square"};
    return kNames[static_cast<int>(kind)];
}

const char* DeliveryName(Basal::Delivery delivery) {
    // Follows Delivery's declaration order: Suspend, value 2, gives "suspend".
    static const char* const kNames[] = {"scheduled", "temp", "suspend"};
    return kNames[static_cast<int>(delivery)];
}

std::vector<OrderedRecord> SortOrderWithTimes(const std::vector<Datum>& data) {
    // Keys computed once and indices sorted: records are large, and a full file has ten
    // thousand of them.
    struct Key {
        int64_t seconds;
        int rank;
        int record;
        size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(data.size());
    // A single clock serves the whole pass, so consecutive records on the same date reuse the
    // start of that day.
    CivilClock clock;
    for (size_t i = 0; i < data.size(); ++i) {
        keys.push_back({clock.Seconds(data[i].deviceTime), LogRank(data[i].origin.log),
                        data[i].origin.record, i});
    }
    const auto before = [](const Key& a, const Key& b) {
        return std::tie(a.seconds, a.rank, a.record, a.index) <
               std::tie(b.seconds, b.rank, b.record, b.index);
    };
    // The keys are unique (the index ends them): any sort gives the same order.
    std::sort(keys.begin(), keys.end(), before);
    std::vector<OrderedRecord> order;
    order.reserve(keys.size());
    for (const Key& key : keys) order.push_back({key.index, key.seconds});
    return order;
}

std::vector<size_t> SortOrder(const std::vector<Datum>& data) {
    std::vector<size_t> order;
    order.reserve(data.size());
    for (const OrderedRecord& record : SortOrderWithTimes(data)) order.push_back(record.index);
    return order;
}

void SortData(std::vector<Datum>& data) {
    std::vector<Datum> sorted;
    sorted.reserve(data.size());
    // Each index appears once in the order, so each record is moved out exactly once before data
    // is replaced whole.
    for (size_t i : SortOrder(data)) sorted.push_back(std::move(data[i]));
    data = std::move(sorted);
}

int64_t CivilSeconds(const DeviceTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 +
           t.second;
}

DeviceTime FromCivilSeconds(int64_t seconds) {
    // Division truncates toward zero, so a negative count is corrected to floor. For example, -1
    // gives days 0 and rest -1, which becomes day -1 with rest 86399, or 23:59:59.
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const CivilDay civil = CivilFromDays(days);
    DeviceTime t;
    t.day = civil.day;
    t.month = civil.month;
    t.year = static_cast<int>(civil.year);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

bool IsCalendarTime(const DeviceTime& t) {
    if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1) return false;
    if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
        t.second > 59) {
        return false;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.month != 2) return t.day <= kDays[t.month - 1];
    // Gregorian rule: 2000 is a leap year and 1900 is not, so 1900-02-29 is refused.
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    return t.day <= (leap ? 29 : 28);
}

bool RecordNotRead(const Problem& problem) {
    // The reasons the record builders give for records they did not get.
    static const std::string_view kReasons[] = {
        "failed CRC check", "EEPROM read error", "record could not be read",
        "the library stopped reading", "the meter did not give this reading"};
    // A problem in the "import" log never counts as an unread record, whatever its reason.
    if (problem.log == "import") return false;
    for (std::string_view reason : kReasons) {
        // Prefix match: text may follow one of these reasons, and a reason shorter than the entry
        // is compared whole and cannot match.
        if (std::string_view(problem.reason).substr(0, reason.size()) == reason) return true;
    }
    return false;
}

std::string ShiftText(int64_t seconds) {
    // The sign is written apart from the magnitude. So -1800 gives "-0:30:00", 5400 gives
    // "+1:30:00" and 0 gives "+0:00:00".
    const int64_t size = seconds < 0 ? -seconds : seconds;
    char text[48];
    std::snprintf(text, sizeof text, "%c%lld:%02lld:%02lld", seconds < 0 ? '-' : '+',
                  static_cast<long long>(size / 3600), static_cast<long long>(size / 60 % 60),
                  static_cast<long long>(size % 60));
    return text;
}


}  // namespace vessilo::open_data
