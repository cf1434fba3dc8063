#pragma once
// The controller's log identifiers.

namespace vessilo::history {

constexpr int kLogCount = 27;
constexpr int kLogHist = 3;
constexpr int kLogAlarm = 5;
constexpr int kLogFirstProfile = 11;  // eLogICRatio
constexpr int kLogFirstBasal = 15;    // eLogBasal0
constexpr int kLogTarget = 13;        // eLogTarget

// "eLogHist" for 3; "" for an id outside 0..26.
const char* LogName(int logId);

}  // namespace vessilo::history
