#pragma once
// The host's import records of the history parser library's lines: configuration lines
// become pump-configuration records, history and alarm lines glucose, intake, bolus,
// basal-rate and event records with their companion and correction records. One of the
// writers of the typed lines (the open-data model is another). The lines arrive newest
// first; the records are kept in the order they were made.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/format/date.h"
#include "core/format/decimal_of_text.h"
#include "core/importers/history/library_line.h"
#include "core/importers/history/library_line_visitor.h"
#include "core/records/basal_duration.h"
#include "core/records/draft_record.h"
#include "core/records/import_records.h"
#include "core/text/text_walker.h"

namespace vessilo {

// The DESC of a basal-rate record that starts at `own`: the chain's duration in minutes.
std::string BasalDurationText(const BasalDurationChain& chain, DateValue own);

class HistoryMapping final : public LibraryLineVisitor {
  public:
    // `lines` are the library's lines (1-based numbering below), each without its end; they
    // must outlive the mapping.
    explicit HistoryMapping(const std::vector<std::string_view>& lines);
    ~HistoryMapping();
    HistoryMapping(const HistoryMapping&) = delete;
    HistoryMapping& operator=(const HistoryMapping&) = delete;

    struct Step {
        bool produced = false;  // at least one record was appended
        int consumed = 0;       // lines after this one that were used up (a RESUME pattern)
    };
    // Maps line `i` (1 .. lines.size()), which `line` is, parsed; it is read only during
    // the call. The lines a step consumed after it are not mapped again.
    Step MapLine(int i, const LibraryLine& line);
    // The same, parsing the line itself.
    Step MapLine(int i);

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

    // The handlers of the typed lines (LibraryLineVisitor), for MapLine.
    void Glucose(const LibraryLine&) override { MapHistory(&HistoryMapping::MapGlucose); }
    void Carbs(const LibraryLine&) override { MapHistory(&HistoryMapping::MapCarbs); }
    void Bolus(const LibraryLine&) override { MapHistory(&HistoryMapping::MapBolus); }
    void Basal(const LibraryLine&) override { MapHistory(&HistoryMapping::MapBasal); }
    void Suspend(const LibraryLine&) override { MapHistory(&HistoryMapping::MapPumpState); }
    void Resume(const LibraryLine&) override { MapHistory(&HistoryMapping::MapResume); }
    void Deactivate(const LibraryLine&) override { MapHistory(&HistoryMapping::MapPumpState); }
    void Activate(const LibraryLine&) override { MapHistory(&HistoryMapping::MapPumpState); }
    void Occlusion(const LibraryLine&) override { MapHistory(&HistoryMapping::MapOcclusion); }
    void ClockChange(const LibraryLine&) override { MapHistory(&HistoryMapping::MapClockChange); }
    void HistoryAlarm(const LibraryLine&) override { MapHistory(&HistoryMapping::MapAlarm); }
    void PumpAlarmType(const LibraryLine&) override { MapHistory(&HistoryMapping::MapPumpAlarm); }
    void TermBasal(const LibraryLine&) override { MapHistory(&HistoryMapping::MapTermBasal); }
    // A stopped bolus and the types without a meaning here make no record, but count as
    // delivered and date the download.
    void TermBolus(const LibraryLine&) override { MapHistory(nullptr); }
    void OtherHistory(const LibraryLine&) override { MapHistory(nullptr); }
    // The host import reads a pump alarm by its category, as a history record of that type.
    void PumpAlarm(const LibraryLine& line) override { VisitHistoryType(line, *this); }
    void Summary(const LibraryLine&) override {}
    void UserSetting(const LibraryLine&) override;
    void BasalProfile(const LibraryLine&) override;
    void Profile(const LibraryLine&) override;
    void FactoryData(const LibraryLine&) override;
    void Failure(const LibraryLine&) override;
    void Stop(const LibraryLine&) override {}
    void Empty(const LibraryLine&) override {}
    void Other(const LibraryLine&) override {}

  private:
    struct Working;

    // Fills the working record of a history line dated `t`; no datatype makes no record.
    using Filler = void (HistoryMapping::*)(DateValue t, Working& w);
    void MapHistory(Filler fill);
    void MapGlucose(DateValue t, Working& w);
    void MapCarbs(DateValue t, Working& w);
    void MapPumpState(DateValue t, Working& w);
    void MapResume(DateValue t, Working& w);
    void MapOcclusion(DateValue t, Working& w);
    void MapClockChange(DateValue t, Working& w);
    void MapBolus(DateValue t, Working& w);
    void MapTermBasal(DateValue t, Working& w);
    void MapBasal(DateValue t, Working& w);
    void MapAlarm(DateValue t, Working& w);
    void MapPumpAlarm(DateValue t, Working& w);
    // A basal-rate record of no delivery at `t` (the download, the end of a temporary rate, an
    // alarm's companion).
    void DeliveryOffRecord(DraftRecord& record, DateValue t, std::string_view comment,
                           std::string_view eventText);
    void AlarmCompanion(Working& w, DateValue t, std::string_view comment);
    void SetMoment(DraftRecord& record, DateValue t, bool withSeconds);
    void AppendNumbered(DraftRecord& record);
    DraftRecord& ProfileRecord(std::string_view datatype, std::string_view entries);
    void FillDuration(DraftRecord& record);
    std::string_view DateText(DateValue t);
    std::string_view TimeText(DateValue t, bool withSeconds);
    std::string_view Text(int k) const { return line_->Field(k); }
    int NextBasalLine(int i);
    enum DataCategory { kGlucoseData, kIntakeData, kBolusData, kBasalData };
    // Adds a category to the "^" list of those the transfer holds.
    void NoteCategory(DataCategory category);

    const std::vector<std::string_view>& lines_;
    DraftRecord main_;                   // the main record of the line being mapped, reused
    std::unique_ptr<Working> work_;      // its values, reused
    const LibraryLine* line_ = nullptr;  // the line being mapped
    LibraryLine ownLine_;                // for MapLine(i)
    int current_ = 0;                    // its number
    int consumed_ = 0;                   // lines after it that its step used up
    int counter_ = -1;
    DecimalCounter recordNumber_{3};  // the text of counter_ once it is 0 or more
    ImportRecords records_;           // every record made, in that order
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
    unsigned categoriesNoted_ = 0;  // DataCategory bits of the categories in the list
    std::string factoryData_;
    bool hasFactoryData_ = false;
    bool firstBasalSeen_ = false;
    std::vector<int> nextBasal_;  // built on first need: first BASAL line at or after i
};

// The timestamp of a "History" or "Pump Alarm" line: field 3 month/day/year, field 4
// hours:minutes:seconds.
DateValue HistoryLineTime(const FieldSplit& fields);

}  // namespace vessilo
