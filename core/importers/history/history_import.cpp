#include "core/importers/history/history_import.h"

#include "core/catalogue/device_catalogue.h"
#include "core/frame/program_state.h"
#include "core/importers/history/history_answer.h"
#include "core/importers/history/history_drive_scan.h"
#include "core/importers/history/history_file_reader.h"

namespace vessilo {

std::string ImportHistory(int option, const std::string& path) {
    (void)option;
    SetProgress(0, 0, 0);
    const std::string historyPath = path.empty() ? FindHistoryOnDrives() : path;
    if (historyPath.empty()) return "NOT FOUND";

    const std::string text = ReadHistoryFile(historyPath);
    if (text.compare(0, 5, "ERROR") == 0) return text;

    int device = Program().runDevice;
    if (device != device::kControllerCable && device != device::kControllerFile) {
        device = path.empty() ? device::kControllerCable : device::kControllerFile;
    }
    return HistoryAnswer(text, historyPath, device);
}

}  // namespace vessilo
