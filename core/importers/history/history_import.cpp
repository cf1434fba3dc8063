#include "core/importers/history/history_import.h"

#include "core/catalogue/device_catalogue.h"
#include "core/importers/history/history_answer.h"
#include "core/importers/history/history_drive_scan.h"
#include "core/importers/history/history_file_reader.h"

namespace vessilo {

std::string ImportHistory(ImportSession& session, const std::string& path) {
    session.frame.Progress(0, 0, 0);
    const std::string historyPath = path.empty() ? FindHistoryOnDrives(session.frame) : path;
    if (historyPath.empty()) return "NOT FOUND";
    session.historyRead = historyPath;

    const std::string text = ReadHistoryFile(historyPath);
    if (text.compare(0, 5, "ERROR") == 0) return text;

    int device = session.device;
    if (device != device::kControllerCable && device != device::kControllerFile) {
        device = path.empty() ? device::kControllerCable : device::kControllerFile;
    }
    if (session.records) session.records->HistoryRead(historyPath, text);
    return HistoryAnswer(session, text, historyPath, device);
}

}  // namespace vessilo
