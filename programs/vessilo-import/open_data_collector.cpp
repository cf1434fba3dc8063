#include "programs/vessilo-import/open_data_collector.h"

#include "core/catalogue/device_catalogue.h"
#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/importers/gm550/gm550_import.h"
#include "core/importers/history/history_answer.h"
#include "core/importers/history/history_drive_scan.h"
#include "core/importers/history/history_file_reader.h"
#include "core/importers/history/library_line.h"
#include "core/open_data/controller_records.h"
#include "core/open_data/meter_records.h"
#include "core/text/text_walker.h"

namespace vessilo::batch {

namespace {
bool IsController(int device) {
    return device == device::kControllerCable || device == device::kControllerFile;
}
}  // namespace

OpenDataCollector::OpenDataCollector(int device, std::optional<int> port, bool buildModel)
    : device_(device), port_(port), buildModel_(buildModel) {
    ImporterOverride() = [this](int d, int p) { return Answer(d, p); };
    MeterReadingObserver() = [this](int slot, const gm550::Reading* reading) {
        open_data::AddMeterReading(slot, reading, meter_);
    };
}

OpenDataCollector::~OpenDataCollector() {
    ImporterOverride() = nullptr;
    MeterReadingObserver() = nullptr;
}

// The transfer run asks once per COM port. A controller file has no port: it is read once,
// and the first answer stands for every later attempt (a failed read is not repeated for
// 256 ports).
std::string OpenDataCollector::Answer(int device, int port) {
    if (!IsController(device)) {
        if (port_ && port != *port_) return "NOT FOUND";
        meter_ = open_data::Document();
        return ImportSerialMeter(port, 0);
    }
    if (controllerAnswer_) return *controllerAnswer_;
    SetProgress(0, 0, 0);
    const std::string path =
        device == device::kControllerFile ? Program().importFilePath : FindHistoryOnDrives();
    if (path.empty()) return *(controllerAnswer_ = "NOT FOUND");
    historyPath_ = path;
    std::string text = ReadHistoryFile(path);
    if (text.compare(0, 5, "ERROR") == 0) return *(controllerAnswer_ = text);
    historyText_ = std::move(text);
    if (!buildModel_) return *(controllerAnswer_ = HistoryAnswer(historyText_, path, device));
    controller_ = open_data::Document();
    builder_ = std::make_unique<open_data::ControllerRecordsBuilder>(controller_);
    // About one record per line, and lines of some eighty bytes: no regrowth of the records.
    builder_->Reserve(historyText_.size() / 64);
    return *(controllerAnswer_ = HistoryAnswer(
                 historyText_, path, device,
                 [this](const LibraryLine& line, std::string_view lineText) {
                     builder_->Add(line, lineText);
                 }));
}

open_data::Document OpenDataCollector::Build(const open_data::Source& source) {
    open_data::Document document;
    document.source = source;
    if (IsController(device_)) {
        if (!builder_) builder_ = std::make_unique<open_data::ControllerRecordsBuilder>(controller_);
        // Lines the mapping did not reach (a cancelled transfer, or no model asked for while
        // it ran) are read here; a finished mapping has handed on every line.
        const bool mapped = buildModel_ && controllerAnswer_ && *controllerAnswer_ != "CANCELLED" &&
                            builder_->LinesAdded() > 0;
        if (!mapped) {
            const std::vector<std::string_view> lines = SplitTerminated(historyText_, '\r');
            for (std::size_t k = builder_->LinesAdded(); k < lines.size(); ++k) {
                builder_->Add(lines[k]);
            }
        }
        builder_->Finish();
        builder_.reset();
        // The records go into the document described by `source`; the file's factory data,
        // when it has some, stands over the one given.
        document.data = std::move(controller_.data);
        document.problems = std::move(controller_.problems);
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
