/*
 * Maps a log id to its enumerator-style name through a fixed table of 27 names indexed by id.
 */
#include "history_parser/src/log_ids.h"

namespace vessilo::history {

const char* LogName(int logId) {
    static const char* const kNames[kLogCount] = {
        "eLogMaster",  "eLogHistArchive", "eLogHistShadow", "eLogHist",    "eLogAlarmArchive",
        "eLogAlarm",   "eLogConfig",      "eLogPumpCmd",    "eLogPumpDlg", "eLogMeterDlg",
        "eLogJournal", "eLogICRatio",     "eLogCorrection", "eLogTarget",  "eLogBGThresh",
        "eLogBasal0",  "eLogBasal1",      "eLogBasal2",     "eLogBasal3",  "eLogBasal4",
        "eLogBasal5",  "eLogBasal6",      "eLogBattery",    "eLogENav",    "eLogCGM",
        "eLogDebug",   "eLogCGMDlg"};
    // Negative or too-large ids give an empty string rather than null, so callers can always build
    // a std::string from the result.
    if (logId < 0 || logId >= kLogCount) return "";
    return kNames[logId];
}

}  // namespace vessilo::history
