#pragma once
// Gathers what a transfer read for the open-data export while the transfer runs: the
// controller's library lines (read and parsed once, shared with the host import) and every
// meter reading the meter import went through.

#include <memory>
#include <optional>
#include <string>

#include "core/open_data/controller_records.h"
#include "core/open_data/open_data_model.h"

namespace vessilo::batch {

class OpenDataCollector {
  public:
    // Hooks into the transfer run for `device`; `port` restricts a meter to one COM port.
    // Without `buildModel` the controller's lines are not turned into records as they are
    // read (Build still can, from the kept lines).
    OpenDataCollector(int device, std::optional<int> port, bool buildModel = true);
    ~OpenDataCollector();
    OpenDataCollector(const OpenDataCollector&) = delete;
    OpenDataCollector& operator=(const OpenDataCollector&) = delete;

    // The records read, after a successful transfer; `source` describes the device. Call
    // once: the controller's records move into the result.
    open_data::Document Build(const open_data::Source& source);
    // The history file that was read ("" for a meter or before the transfer).
    const std::string& HistoryPath() const { return historyPath_; }

  private:
    std::string Answer(int device, int port);

    int device_;
    std::optional<int> port_;
    bool buildModel_;
    open_data::Document controller_;
    std::unique_ptr<open_data::ControllerRecordsBuilder> builder_;  // fed by the mapping
    std::string historyText_;  // the library's lines, each ended by CR
    std::string historyPath_;  // program path (Windows-1252)
    std::optional<std::string> controllerAnswer_;
    open_data::Document meter_;
};

}  // namespace vessilo::batch
