#pragma once
// Turns the history parser library's text lines into import records: configuration lines
// into pump-configuration records, history and alarm lines into glucose, intake, bolus,
// basal-rate and event records with their companion and correction records.
// The lines arrive newest first; the records are kept in the order they were made.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/format/date.h"
#include "core/importers/history/library_line.h"
#include "core/records/record_template.h"
#include "core/text/text_walker.h"

namespace vessilo {

class HistoryMapping {
  public:
    // `lines` are the library's lines (1-based numbering below), each without its CR; they
    // must outlive the mapping. `recordTemplate` "" means the standard record template.
    HistoryMapping(const std::vector<std::string_view>& lines, std::string_view recordTemplate);

    struct Step {
        bool produced = false;  // at least one record was appended
        int consumed = 0;       // lines after this one that were used up (a RESUME pattern)
    };
    // Maps line `i` (1 .. lines.size()).
    Step MapLine(int i);

    // Gives the download record its number and clears its remaining placeholders; call once
    // after the last line. Nothing happens when no history or alarm line was met.
    void FinishDownloadRecord();

    int Counter() const { return counter_; }  // number of the last record made, -1 for none
    const std::vector<std::string>& Records() const { return records_; }
    std::vector<std::string>& Records() { return records_; }
    // The finished download record; "" before FinishDownloadRecord or without one.
    const std::string& DownloadRecord() const { return downloadText_; }
    // History and alarm records the library delivered, and those it named as damaged
    // ("Error" lines with a log and a record number).
    int DeliveredRecords() const { return delivered_; }
    int DamagedRecords() const { return damaged_; }
    // Whether the last line mapped was a damaged-record line.
    bool LastLineDamaged() const { return lastDamaged_; }
    const std::string& Categories() const { return categories_; }  // "^" list
    bool HasFactoryData() const { return hasFactoryData_; }
    const std::string& FactoryData() const { return factoryData_; }

  private:
    struct Working;

    using TypeHandler = void (HistoryMapping::*)(int i, DateValue t, Working& w, Step& step);
    struct TypeEntry {
        HistoryType type;
        TypeHandler handler;
    };
    static const TypeEntry kTypeHandlers[];

    void MapConfiguration();
    bool MapHistory(int i);
    void FillByType(int i, DateValue t, Working& w, Step& step);
    void MapGlucose(int i, DateValue t, Working& w, Step& step);
    void MapCarbs(int i, DateValue t, Working& w, Step& step);
    void MapPumpState(int i, DateValue t, Working& w, Step& step);
    void MapResume(int i, DateValue t, Working& w, Step& step);
    void MapOcclusion(int i, DateValue t, Working& w, Step& step);
    void MapClockChange(int i, DateValue t, Working& w, Step& step);
    void MapBolus(int i, DateValue t, Working& w, Step& step);
    void MapTermBasal(int i, DateValue t, Working& w, Step& step);
    void MapBasal(int i, DateValue t, Working& w, Step& step);
    void MapAlarm(int i, DateValue t, Working& w, Step& step);
    void MapPumpAlarm(int i, DateValue t, Working& w, Step& step);
    RecordValues AlarmCompanion(DateValue t, std::string_view comment) const;
    void AppendNumbered(RecordValues& record);
    RecordValues NewRecord() const { return RecordValues(layout_); }
    std::string_view Text(int k) const { return line_.Field(k); }
    int NextBasalLine(int i);

    const std::vector<std::string_view>& lines_;
    std::string recordTemplate_;
    RecordTemplate layout_;
    LibraryLine line_;  // the line being mapped
    int counter_ = -1;
    std::vector<std::string> records_;
    std::optional<RecordValues> download_;
    std::string downloadText_;
    int delivered_ = 0;
    int damaged_ = 0;
    bool lastDamaged_ = false;
    std::string categories_;
    std::string factoryData_;
    bool hasFactoryData_ = false;
    bool firstBasalSeen_ = false;
    std::vector<int> nextBasal_;  // built on first need: first BASAL line at or after i
};

// The timestamp of a "History" or "Pump Alarm" line: field 3 month/day/year, field 4
// hours:minutes:seconds.
DateValue HistoryLineTime(const FieldSplit& fields);

// Writes into every basal-rate record of `items` (final order, oldest first) the minutes
// until the next datatype-15 record that is not a correction. Only DESC changes.
void ApplyBasalDurations(std::vector<std::string>& items, std::string_view recordTemplate);

}  // namespace vessilo
