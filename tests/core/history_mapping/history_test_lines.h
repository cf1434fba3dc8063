/*
 * Builds library lines in the tab-separated layout the history parser reads, and splits mapping
 * records back into named fields, so the mapping tests can write lines and compare records field
 * by field. Every line builder goes through HistoryLine except PumpAlarmLine. RecordFields relies
 * on RecordFieldNames listing the sixteen record fields in order.
 */
#pragma once
// Library lines as the history parser writes them, for the mapping tests.

#include <map>
#include <string>
#include <vector>

#include "core/text/text_walker.h"

namespace vessilo::test {

// "History" line: number, month/day/year, hh:mm:ss, elapsed, type, four flag columns,
// then the type's details (already TAB-separated).
inline std::string HistoryLine(const std::string& date, const std::string& time,
                               const std::string& type, const std::string& details = "") {
    // Fields in order: History, record number 1, date, time, elapsed 0, type, then four empty flag
    // columns, so the details begin at field 11.
    return "History\t1\t" + date + "\t" + time + "\t0\t" + type + "\t\t\t\t\t" + details;
}

inline std::string BgLine(const std::string& time, const std::string& reading,
                          const std::string& bgFlags = "", const std::string& statistics = "Y",
                          const std::string& tag1 = "") {
    // Statistics defaults to Y, Tag2 is always empty, and the date is always 1/5/2011.
    return HistoryLine("1/5/2011", time, "BG",
                       "Reading\t" + reading + "\tBG Flags\t" + bgFlags +
                           "\tIn Range\t\tError Code\t0\tStatistics\t" + statistics +
                           "\tAverages\tY\tTag1\t" + tag1 + "\tTag2\t");
}

inline std::string BolusLine(const std::string& time, const std::string& volume,
                             const std::string& immediate, const std::string& extended) {
    return HistoryLine("1/5/2011", time, "BOLUS",
                       "Volume\t" + volume + "\tImmediate Duration\t" + immediate +
                           "\tExtended Duration\t" + extended + "\t");
}

inline std::string BasalLine(const std::string& time, const std::string& rate,
                             const std::string& type = "", const std::string& percent = "",
                             const std::string& duration = "") {
    return HistoryLine(
        "1/5/2011", time, "BASAL",
        "Rate\t" + rate + "\tType\t" + type + "\tPercent\t" + percent + "\tDuration\t" + duration);
}

inline std::string AlarmLine(const std::string& time, const std::string& description,
                             const std::string& alarmType) {
    // The alarm type follows the description as an unlabelled field, and the alarm date and time
    // repeat the line's own.
    return HistoryLine("1/5/2011", time, "ALARM",
                       "Alarm Date\t1/5/2011\tAlarm Time\t" + time + "\tDescription\t" +
                           description + "\t" + alarmType + "\tFile\t0\tLine\t0\tError Code\t0");
}

inline std::string PumpAlarmLine(const std::string& time, const std::string& category,
                                 const std::string& description, const std::string& alarmType) {
    // Uses the same fixed columns as a History line, with the alarm category in the type column.
    return "Pump Alarm\t1\t1/5/2011\t" + time + "\t0\t" + category + "\t\t\t\t\tDescription\t" +
           description + "\t" + alarmType + "\tError Code\t0";
}

// The lines joined as the reader hands them over: each ended by CR, then the empty last line.
inline std::string HistoryText(const std::vector<std::string>& lines) {
    // For {"a", "b"} the text is "a\rb\r\r".
    std::string text;
    for (const std::string& line : lines) text += line + "\r";
    return text + "\r";
}

inline const std::vector<std::string>& RecordFieldNames() {
    static const std::vector<std::string> names = {
        "NO",     "DATE", "TIME",    "DATA1", "DATA2", "DATA3", "DATATYPE", "EVENT",
        "EVENTS", "DESC", "COMMENT", "FLAGS", "USER",  "TEMP",  "UNIT",     "PARSEINFO"};
    return names;
}

// A record as field name -> text.
inline std::map<std::string, std::string> RecordFields(const std::string& record) {
    std::map<std::string, std::string> fields;
    FieldSplit split(record, '|');
    // FieldSplit counts fields from 1, so field i + 1 gets the name at index i.
    for (int i = 0; i < 16; ++i) fields[RecordFieldNames()[i]] = std::string(split.Field(i + 1));
    return fields;
}

}  // namespace vessilo::test
