#include "core/report/clock_notes.h"

#include "core/open_data/controller_records.h"
#include "core/open_data/decimal_text.h"
#include "core/report/html_text.h"

namespace vessilo::report {

namespace {

using open_data::ClockMove;

std::string Note(const PageContext& page, const ClockMove& move) {
    return "<p class=\"note clock-change\">" +
           page.E(move.recorded ? Text::ClockSet : Text::ClockMoved) + " " +
           Escape(open_data::ShiftText(move.shiftSeconds)) + " (" +
           Escape(open_data::DeviceTimeText(move.before)) + " \xE2\x86\x92 " +
           Escape(open_data::DeviceTimeText(move.after)) + ")</p>\n";
}

}  // namespace

std::string ClockNotesOfDay(const PageContext& page, int64_t day) {
    std::string notes;
    for (const ClockMove& move : page.document.clockMoves) {
        if (open_data::CivilSeconds(move.after) / 86400 == day) notes += Note(page, move);
    }
    return notes;
}

std::string ClockChangesPart(const PageContext& page) {
    if (page.document.clockMoves.empty()) return "";
    std::string html = "<section id=\"clock-changes\"><h2>" + page.E(Text::ClockChanges) + "</h2>\n";
    for (const ClockMove& move : page.document.clockMoves) html += Note(page, move);
    return html + "</section>\n";
}

}  // namespace vessilo::report
