#include "programs/vessilo-import/open_data_collector.h"

#include "core/catalogue/device_table.h"
#include "core/importers/gm550/meter_records.h"
#include "core/importers/history/controller_records.h"
#include "core/importers/history/library_line.h"
#include "core/text/text_walker.h"

namespace vessilo::batch {

OpenDataCollector::OpenDataCollector(int device, bool buildModel)
    : device_(device), buildModel_(buildModel) {}

OpenDataCollector::~OpenDataCollector() = default;

void OpenDataCollector::HistoryRead(const std::string& path, const LibraryLines& lines) {
    (void)path;
    // Kept only for a model: without one, Build is never called.
    if (!buildModel_) return;
    historyLines_ = lines;
    controller_ = open_data::Document();
    builder_ = std::make_unique<open_data::ControllerRecordsBuilder>(controller_);
    // About one record per line, and lines of some eighty bytes: no regrowth of the records.
    builder_->Reserve(historyLines_.Bytes() / 64);
}

void OpenDataCollector::HistoryLine(const LibraryLine& line, std::string_view text) {
    builder_->Add(line, text);
}

void OpenDataCollector::MeterFound(int stored) {
    (void)stored;
    meter_ = open_data::Document();
}

void OpenDataCollector::MeterReading(int slot, const gm550::Reading* reading) {
    open_data::AddMeterReading(slot, reading, meter_);
}

open_data::Document OpenDataCollector::Build(const open_data::Source& source) {
    open_data::Document document;
    document.source = source;
    if (IsControllerDevice(device_)) {
        if (!builder_)
            builder_ = std::make_unique<open_data::ControllerRecordsBuilder>(controller_);
        // Lines the mapping did not reach (no model asked for while it ran) are read here;
        // a finished mapping has handed on every line.
        const bool mapped = buildModel_ && builder_->LinesAdded() > 0;
        if (!mapped) {
            for (std::size_t k = builder_->LinesAdded(); k < historyLines_.Count(); ++k) {
                builder_->Add(historyLines_.Line(k));
            }
        }
        builder_->Finish();
        builder_.reset();
        // The records go into the document described by `source`; the file's factory data,
        // when it has some, stands over the one given.
        document.data = std::move(controller_.data);
        document.problems = std::move(controller_.problems);
        document.clockMoves = std::move(controller_.clockMoves);
        document.pumpSettings = std::move(controller_.pumpSettings);
        if (controller_.source.factoryData) {
            document.source.factoryData = std::move(controller_.source.factoryData);
            // The serial number is that text as the device wrote it, not the host's copy.
            document.source.serialNumber = document.source.factoryData;
        }
    } else {
        document.data = meter_.data;
        document.problems = meter_.problems;
        open_data::SortData(document.data);
    }
    return document;
}

}  // namespace vessilo::batch
