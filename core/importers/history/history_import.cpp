/*
 * Picks the history file from the path or a drive scan, reads its library lines and hands them to
 * the answer builder after telling the record sink which file was read.
 */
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

    const HistoryFileRead read = ReadHistoryFile(historyPath);
    if (!read.failure.empty()) return read.failure;

    // Any other session device becomes the cable device after a drive scan and the file device for
    // a named path.
    int device = session.device;
    if (device != device::kControllerCable && device != device::kControllerFile) {
        device = path.empty() ? device::kControllerCable : device::kControllerFile;
    }
    if (session.records) session.records->HistoryRead(historyPath, read.lines);
    return HistoryAnswer(session, read.lines, historyPath, device);
}

}  // namespace vessilo
