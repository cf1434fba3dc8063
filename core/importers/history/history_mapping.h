#pragma once
// Turns the history parser library's text lines into import records: configuration lines
// into pump-configuration records, history and alarm lines into glucose, intake, bolus,
// basal-rate and event records with their companion and correction records, typed, on the
// standard record template. The lines arrive newest first; the records are kept in the order
// they were made.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/format/date.h"
#include "core/importers/history/library_line.h"
#include "core/records/basal_duration.h"
#include "core/records/import_records.h"
#include "core/records/draft_record.h"
#include "core/text/text_walker.h"

namespace vessilo {

// The DESC of a basal-rate record that starts at `own`: the chain's duration in minutes.
std::string BasalDurationText(const BasalDurationChain& chain, DateValue own);

class HistoryMapping {
  public:
    // `lines` are the library's lines (1-based numbering below), each without its CR; they
    // must outlive the mapping.
    explicit HistoryMapping(const std::vector<std::string_view>& lines);
    ~HistoryMapping();
    HistoryMapping(const HistoryMapping&) = delete;
    HistoryMapping& operator=(const HistoryMapping&) = delete;

    struct Step {
        bool produced = false;  // at least one record was appended
        int consumed = 0;       // lines after this one that were used up (a RESUME pattern)
    };
    // Maps line `i` (1 .. lines.size()).
    Step MapLine(int i);

    // Called with every line MapLine reads, parsed, in order (the lines a step consumed
    // after it included), so another reader of the lines need not parse them again. The
    // line and its text are read only during the call.
    void SetLineObserver(LibraryLineObserver observer) { observer_ = std::move(observer); }

    // Gives the download record its number, the last one; call once
    // after the last line. Nothing happens when no history or alarm line was met.
    void FinishDownloadRecord();

    int Counter() const { return counter_; }  // number of the last record made, -1 for none
    // The records in the order made.
    std::size_t RecordCount() const { return records_.Count(); }
    // Record `k` as a line of the transfer block.
    std::string Record(std::size_t k) const { return records_.Line(k); }
    std::vector<std::string> Records() const;
    // The records in the transfer's order, taken out of the mapping: the history (made newest
    // first) oldest first, then the configuration, the download record and an empty line.
    // Call once, after FinishDownloadRecord.
    ImportRecords TakeRecords();
    // The finished download record's line; "" before FinishDownloadRecord or without one.
    std::string DownloadRecord() const { return downloadFinished_ ? download_.Line() : ""; }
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
    // A basal-rate record of no delivery at `t` (the download, the end of a temporary rate, an
    // alarm's companion).
    void DeliveryOffRecord(DraftRecord& record, DateValue t, std::string_view comment,
                           std::string_view eventText);
    void AlarmCompanion(Working& w, DateValue t, std::string_view comment);
    void SetMoment(DraftRecord& record, DateValue t, bool withSeconds);
    void AppendNumbered(DraftRecord& record);
    void FillDuration(DraftRecord& record);
    std::string_view DateText(DateValue t);
    std::string_view TimeText(DateValue t, bool withSeconds);
    std::string_view Text(int k) const { return line_.Field(k); }
    int NextBasalLine(int i);

    const std::vector<std::string_view>& lines_;
    DraftRecord main_;               // the main record of the line being mapped, reused
    std::unique_ptr<Working> work_;  // its values, reused
    LibraryLine line_;               // the line being mapped
    LibraryLineObserver observer_;
    LibraryLine consumedLine_;  // a line a step consumed, for the observer
    int counter_ = -1;
    ImportRecords records_;  // every record made, in that order
    // The nearest record made before that ends a rate's duration: the records are made in
    // the reverse of their final order, which is the order the duration rule walks.
    BasalDurationChain durations_;
    // The date digits of the last day written, and a buffer for the time digits.
    int64_t dateDay_ = INT64_MIN;
    char dateDigits_[8] = {};
    char timeDigits_[6] = {};
    DraftRecord download_;
    bool haveDownload_ = false;
    bool downloadFinished_ = false;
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

}  // namespace vessilo
