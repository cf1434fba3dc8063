#pragma once
// The writers of the library's lines (the host's import records, the open-data model) read
// the same typed lines, told apart in one place: one table of line kinds and one of history
// types send each line to the writer's handler for it. A writer implements every handler,
// so a kind or type added here fails to compile until each writer says what it makes of it.

#include "core/importers/history/library_line.h"

namespace vessilo {

class LibraryLineVisitor {
  public:
    virtual ~LibraryLineVisitor() = default;

    // "History" lines, by type.
    virtual void Glucose(const LibraryLine& line) = 0;
    virtual void Carbs(const LibraryLine& line) = 0;
    virtual void Bolus(const LibraryLine& line) = 0;
    virtual void Basal(const LibraryLine& line) = 0;
    virtual void Suspend(const LibraryLine& line) = 0;
    virtual void Resume(const LibraryLine& line) = 0;
    virtual void Deactivate(const LibraryLine& line) = 0;
    virtual void Activate(const LibraryLine& line) = 0;
    virtual void Occlusion(const LibraryLine& line) = 0;
    virtual void ClockChange(const LibraryLine& line) = 0;    // TIME ADJ, DATE CHNG
    virtual void HistoryAlarm(const LibraryLine& line) = 0;   // ALARM, REMOTE HAZ
    virtual void PumpAlarmType(const LibraryLine& line) = 0;  // PUMP HAZ, PUMP ADVS
    virtual void TermBasal(const LibraryLine& line) = 0;
    virtual void TermBolus(const LibraryLine& line) = 0;
    virtual void OtherHistory(const LibraryLine& line) = 0;  // INVALID, DOWNLOAD, CGM, unknown

    // The other kinds of line.
    virtual void PumpAlarm(const LibraryLine& line) = 0;
    virtual void Summary(const LibraryLine& line) = 0;
    virtual void UserSetting(const LibraryLine& line) = 0;
    virtual void BasalProfile(const LibraryLine& line) = 0;
    virtual void Profile(const LibraryLine& line) = 0;
    virtual void FactoryData(const LibraryLine& line) = 0;
    virtual void Failure(const LibraryLine& line) = 0;  // "Error"
    virtual void Stop(const LibraryLine& line) = 0;
    virtual void Empty(const LibraryLine& line) = 0;
    virtual void Other(const LibraryLine& line) = 0;  // a first field not known
};

// Calls the handler of the line's kind (and, for a history line, of its type).
void VisitLibraryLine(const LibraryLine& line, LibraryLineVisitor& visitor);
// Calls the handler of the line's history type, whatever its kind: for a writer that reads
// a pump alarm by its category as a history record of that type.
void VisitHistoryType(const LibraryLine& line, LibraryLineVisitor& visitor);

}  // namespace vessilo
