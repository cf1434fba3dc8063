#pragma once
// What every walk over a file must show, checked against the file's own description:
// - every history record of a visible type and every alarm whose type shares a bit with the
//   record type mask comes out exactly once, as its line or, when it failed its CRC, as its
//   "Error\tCRC\t..." line; nothing comes out twice;
// - record lines come out newest first by the running clock, across days and logs; an error
//   line stands between the readable neighbours of its record;
// - a summary without an error text counts exactly the boluses of its date, and no date has
//   two such summaries.
// Header-only: the Windows build of the suite compiles only the *_test.cpp files.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/equipment/hxf_builder/hxf_builder.h"
#include "tests/history_parser/vessilo_api.h"

namespace vessilo_test {

namespace walk_detail {

constexpr uint32_t kRecordTypeMask = 0x7FFFFFBF;

struct KnownRecord {
    int64_t elapsed = 0;
    uint16_t status = 0;
    bool required = false;  // must come out (visible type, or any record that failed its CRC)
    bool ordered = true;    // takes part in the clock order (type-0 alarms are passed over)
    uint32_t type = 0;
    hxf::DateTime when;
    int32_t volume = 0;  // boluses
};

// Record number -> record, per log.
using Log = std::map<int64_t, KnownRecord>;

inline int32_t S32(const hxf::Bytes& bytes, size_t offset) {
    if (bytes.size() < offset + 4) return 0;
    return static_cast<int32_t>(bytes[offset] | (bytes[offset + 1] << 8) |
                                (bytes[offset + 2] << 16) |
                                (static_cast<uint32_t>(bytes[offset + 3]) << 24));
}

inline Log HistoryLog(const hxf::HxfFile& file) {
    Log log;
    for (size_t i = 0; i < file.history.size(); ++i) {
        const hxf::HistoryRecordSpec& r = file.history[i];
        KnownRecord k;
        k.elapsed = r.elapsed ? *r.elapsed : hxf::ClockOf(r.when);
        k.status = r.status;
        k.type = r.type;
        k.when = r.when;
        const bool visible = !(r.type & hxf::kHidden) && (r.type & kRecordTypeMask) != 0;
        k.required = visible || r.status == 4;
        k.volume = r.type == hxf::kBolus ? S32(r.details, 0) : 0;
        log[file.HistoryNumber(i)] = k;
    }
    return log;
}

inline Log AlarmLog(const hxf::HxfFile& file) {
    Log log;
    for (size_t i = 0; i < file.alarms.size(); ++i) {
        const hxf::AlarmSpec& a = file.alarms[i];
        KnownRecord k;
        k.elapsed = a.elapsed ? *a.elapsed : hxf::ClockOf(a.when);
        k.status = a.status;
        const bool shares = (static_cast<uint32_t>(a.alarmType) & kRecordTypeMask) != 0;
        k.required = shares || a.status == 4;
        k.ordered = k.required;
        log[file.AlarmNumber(i)] = k;
    }
    return log;
}

// The clock range a record can have: its own value when it reads, else the values of its
// nearest readable neighbours.
inline std::pair<int64_t, int64_t> ClockRange(const Log& log, int64_t number) {
    const auto at = log.find(number);
    if (at->second.status == 0) return {at->second.elapsed, at->second.elapsed};
    int64_t low = std::numeric_limits<int64_t>::min();
    int64_t high = std::numeric_limits<int64_t>::max();
    for (auto it = std::make_reverse_iterator(at); it != log.rend(); ++it) {
        if (it->second.status == 0) {
            low = it->second.elapsed;
            break;
        }
    }
    for (auto it = std::next(at); it != log.end(); ++it) {
        if (it->second.status == 0) {
            high = it->second.elapsed;
            break;
        }
    }
    return {low, high};
}

inline std::string DateText(const hxf::DateTime& d) {
    return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}

inline int64_t Hundredths(const std::string& text) {
    if (text.empty()) return 0;
    const size_t dot = text.find('.');
    const bool negative = text[0] == '-';
    const int64_t whole = std::stoll(text.substr(0, dot));
    const int64_t fraction = std::stoll(text.substr(dot + 1));
    return whole * 100 + (negative ? -fraction : fraction);
}

}  // namespace walk_detail

// The faults of one reading of a file; empty when the walk is sound.
inline std::vector<std::string> WalkFaults(const hxf::HxfFile& file, const Reading& reading) {
    using namespace walk_detail;
    std::vector<std::string> faults;
    const Log logs[2] = {HistoryLog(file), AlarmLog(file)};
    const char* const names[2] = {"history", "alarm"};
    std::map<int64_t, int> seen[2];
    int64_t lastNumber[2] = {std::numeric_limits<int64_t>::max(),
                             std::numeric_limits<int64_t>::max()};
    int64_t earliestSoFar = std::numeric_limits<int64_t>::max();
    std::set<std::string> summaryDates;

    if (!reading.failure.empty()) faults.push_back("ends with " + reading.failure);
    if (reading.afterEnd) faults.push_back("lines after the end");

    for (size_t i = 0; i < reading.lines.size(); ++i) {
        const std::vector<std::string> f = Fields(reading.lines[i]);
        const std::string where = "line " + std::to_string(i) + " (" + f[0] + ")";
        int log = -1;
        bool error = false;
        if (f[0] == "History" && f.size() > 1) {
            log = 0;
        } else if (f[0] == "Pump Alarm" && f.size() > 1) {
            log = 1;
        } else if (f[0] == "Error" && f.size() == 4 && f[1] == "CRC") {
            log = f[2] == "History" ? 0 : f[2] == "Alarm" ? 1 : -1;
            error = true;
        } else if (f[0] == "Insulin Summary" && f.size() >= 18) {
            if (!f[17].empty()) continue;  // the summary says its figures are not to be trusted
            if (!summaryDates.insert(f[1]).second) faults.push_back(where + ": second summary of " + f[1]);
            int64_t bolus = 0;
            for (const auto& entry : logs[0]) {
                if (DateText(entry.second.when) == f[1] && entry.second.status == 0)
                    bolus += entry.second.volume;
            }
            for (const auto& entry : logs[0]) {
                if (DateText(entry.second.when) == f[1] && entry.second.status != 0)
                    faults.push_back(where + ": " + f[1] + " has a damaged record, yet no error");
            }
            if (Hundredths(f[9]) != bolus) {
                faults.push_back(where + ": bolus " + f[9] + " for " + f[1] + ", its records hold " +
                                 std::to_string(bolus));
            }
            continue;
        } else {
            if (f[0] != "Factory Data" && f[0] != "User Setting" && f[0] != "Profile" &&
                f[0] != "Basal Profile")
                faults.push_back(where + ": unexpected line " + reading.lines[i]);
            continue;
        }
        if (log < 0) {
            faults.push_back(where + ": unexpected line " + reading.lines[i]);
            continue;
        }
        const int64_t number = std::stoll(f[error ? 3 : 1]);
        const auto known = logs[log].find(number);
        const std::string record = std::string(names[log]) + " " + std::to_string(number);
        if (known == logs[log].end()) {
            faults.push_back(where + ": " + record + " does not exist");
            continue;
        }
        if (error != (known->second.status == 4)) {
            faults.push_back(where + ": " + record + (error ? " reads, yet" : " failed, yet not") +
                             " shown as an error");
        }
        if (!error && log == 0 && !known->second.required) {
            faults.push_back(where + ": " + record + " is hidden, yet shown");
        }
        if (++seen[log][number] == 2) faults.push_back(where + ": " + record + " comes twice");
        if (!known->second.ordered) continue;
        if (number >= lastNumber[log]) {
            faults.push_back(where + ": " + record + " after " + names[log] + " " +
                             std::to_string(lastNumber[log]));
        }
        lastNumber[log] = number;
        const std::pair<int64_t, int64_t> range = ClockRange(logs[log], number);
        if (range.first > earliestSoFar) {
            faults.push_back(where + ": " + record + " at clock " + std::to_string(range.first) +
                             " after a line at clock " + std::to_string(earliestSoFar));
        }
        earliestSoFar = std::min(earliestSoFar, range.second);
    }
    for (int log = 0; log < 2; ++log) {
        for (const auto& entry : logs[log]) {
            if (entry.second.required && seen[log].count(entry.first) == 0) {
                faults.push_back(std::string(names[log]) + " " + std::to_string(entry.first) +
                                 (entry.second.status ? " (failed its CRC)" : "") + " is missing");
            }
        }
    }
    return faults;
}

}  // namespace vessilo_test
