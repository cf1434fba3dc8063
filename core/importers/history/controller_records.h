#pragma once
// The controller's history, as the history parser library hands it out in text lines, to
// open-data records: readings, boluses with their calculator records, basal intervals,
// food, events, alarms, daily totals, settings and schedules; unreadable records become
// problems. Nothing the lines hold is dropped.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/open_data/open_data_model.h"
#include "core/session/import_session.h"

namespace vessilo::open_data {

// The same line by line, as the history importer reads them: each line is parsed once, for
// the host's import records and for the model. Lines go in the library's order; Finish once
// after the last. `document` must outlive the builder. As an import session's record sink it
// is handed the importer's lines.
class ControllerRecordsBuilder final : public RecordSink {
  public:
    explicit ControllerRecordsBuilder(Document& document);
    ~ControllerRecordsBuilder() override;
    ControllerRecordsBuilder(const ControllerRecordsBuilder&) = delete;
    ControllerRecordsBuilder& operator=(const ControllerRecordsBuilder&) = delete;

    void Reserve(std::size_t lines);
    // `line` is ParseLibraryLine of `text`; both are read only during the call.
    void Add(const LibraryLine& line, std::string_view text);
    void Add(std::string_view text);
    void Finish();
    std::size_t LinesAdded() const;

    void HistoryLine(const LibraryLine& line, std::string_view text) override { Add(line, text); }
    bool WantsHistoryLines() const override { return true; }

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// `lines` in the library's order (configuration first, then the history newest first), each
// without its line end; Windows-1252. Appends to `document` (data sorted, basal durations
// filled, settings dated at the newest record).
void AddControllerRecords(const std::vector<std::string_view>& lines, Document& document);

// The alarm family of the open model for a device alarm name ("AlrmHAZ_PUMP_VOL" gives
// "no_insulin"); "other" for names without a family.
const char* AlarmTypeFor(std::string_view deviceName);

}  // namespace vessilo::open_data
