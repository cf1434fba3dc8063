#pragma once
// Gathers what a transfer read for the open-data export while the transfer runs: the
// controller's library lines (read and parsed once, shared with the host import) and every
// meter reading the meter import went through. The session's record sink.

#include <memory>
#include <string>

#include "core/importers/history/controller_records.h"
#include "core/importers/history/history_file_reader.h"
#include "core/open_data/open_data_model.h"
#include "core/session/import_session.h"

namespace vessilo::batch {

class OpenDataCollector final : public RecordSink {
  public:
    // Without `buildModel` the controller's lines are not turned into records as they are
    // read (Build still can, from the kept lines).
    OpenDataCollector(int device, bool buildModel = true);
    ~OpenDataCollector() override;
    OpenDataCollector(const OpenDataCollector&) = delete;
    OpenDataCollector& operator=(const OpenDataCollector&) = delete;

    void HistoryRead(const std::string& path, const LibraryLines& lines) override;
    void HistoryLine(const LibraryLine& line, std::string_view text) override;
    bool WantsHistoryLines() const override { return buildModel_; }
    void MeterFound(int stored) override;
    void MeterReading(int slot, const gm550::Reading* reading) override;

    // The records read, after a successful transfer; `source` describes the device. Call
    // once: the controller's records move into the result.
    open_data::Document Build(const open_data::Source& source);

  private:
    int device_;
    bool buildModel_;
    open_data::Document controller_;
    std::unique_ptr<open_data::ControllerRecordsBuilder> builder_;  // fed by the mapping
    LibraryLines historyLines_;                                     // the library's lines
    open_data::Document meter_;
};

}  // namespace vessilo::batch
