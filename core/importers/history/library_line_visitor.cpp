/*
 * Sends a parsed LibraryLine to one member of LibraryLineVisitor through two tables of
 * member-function pointers. kKinds is searched by line kind first, and its null entry sends
 * history lines on to kTypes, which is searched by history type. History types missing from kTypes
 * go to OtherHistory. Both searches are linear and take the first match.
 */
#include "core/importers/history/library_line_visitor.h"

namespace vessilo {

namespace {

using Handler = void (LibraryLineVisitor::*)(const LibraryLine&);
using V = LibraryLineVisitor;

struct TypeEntry {
    HistoryType type;
    Handler handler;
};
// Types not listed (INVALID, DOWNLOAD, SUGG CALC, CGM, unknown names) go to OtherHistory.
constexpr TypeEntry kTypes[] = {
    {HistoryType::kGlucose, &V::Glucose},
    {HistoryType::kCarbs, &V::Carbs},
    {HistoryType::kBolus, &V::Bolus},
    {HistoryType::kBasal, &V::Basal},
    {HistoryType::kSuspend, &V::Suspend},
    {HistoryType::kResume, &V::Resume},
    {HistoryType::kDeactivate, &V::Deactivate},
    {HistoryType::kActivate, &V::Activate},
    {HistoryType::kOcclusion, &V::Occlusion},
    {HistoryType::kTimeAdjust, &V::ClockChange},
    {HistoryType::kDateChange, &V::ClockChange},
    {HistoryType::kAlarm, &V::HistoryAlarm},
    {HistoryType::kRemoteHazard, &V::HistoryAlarm},
    {HistoryType::kPumpHazard, &V::PumpAlarmType},
    {HistoryType::kPumpAdvisory, &V::PumpAlarmType},
    {HistoryType::kTermBasal, &V::TermBasal},
    {HistoryType::kTermBolus, &V::TermBolus},
};

struct KindEntry {
    LineKind kind;
    Handler handler;
};
// Every LineKind value has one entry, so each line kind parsed by ParseLibraryLine reaches one
// handler.
constexpr KindEntry kKinds[] = {
    {LineKind::kEmpty, &V::Empty},
    {LineKind::kFactoryData, &V::FactoryData},
    {LineKind::kUserSetting, &V::UserSetting},
    {LineKind::kProfile, &V::Profile},
    {LineKind::kBasalProfile, &V::BasalProfile},
    {LineKind::kHistory, nullptr},  // by type
    {LineKind::kPumpAlarm, &V::PumpAlarm},
    {LineKind::kInsulinSummary, &V::Summary},
    {LineKind::kError, &V::Failure},
    {LineKind::kStop, &V::Stop},
    {LineKind::kOther, &V::Other},
};

}  // namespace

void VisitHistoryType(const LibraryLine& line, LibraryLineVisitor& visitor) {
    for (const TypeEntry& entry : kTypes) {
        // Returning the void call ends the search at the first match, so OtherHistory runs only
        // when no entry matched.
        if (entry.type == line.type) return (visitor.*entry.handler)(line);
    }
    visitor.OtherHistory(line);
}

void VisitLibraryLine(const LibraryLine& line, LibraryLineVisitor& visitor) {
    for (const KindEntry& entry : kKinds) {
        if (entry.kind != line.kind) continue;
        // The null entry marks history lines, which are dispatched a second time by their type.
        if (entry.handler == nullptr) return VisitHistoryType(line, visitor);
        return (visitor.*entry.handler)(line);
    }
}

}  // namespace vessilo
