#include "core/report/clock_notes.h"

#include "core/open_data/open_data_model.h"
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

std::string ClockChangesPart(const PageContext& page, const Period& period) {
    // Page one must fit one printed page: a clock that jumped at every record (a damaged
    // clock) is shown by its first changes and their number; each day keeps its own notes.
    constexpr size_t kShown = 5;
    std::string notes;
    size_t inPeriod = 0;
    for (const ClockMove& move : page.document.clockMoves) {
        if (!period.Holds(open_data::CivilSeconds(move.after) / 86400)) continue;
        if (++inPeriod <= kShown) notes += Note(page, move);
    }
    if (inPeriod == 0) return "";
    if (inPeriod > kShown) {
        notes += "<p class=\"note clock-change\">\xE2\x80\xA6 (+" + std::to_string(inPeriod - kShown) +
                 ")</p>\n";
    }
    return "<section id=\"clock-changes\"><h2>" + page.E(Text::ClockChanges) + "</h2>\n" + notes +
           "</section>\n";
}

}  // namespace vessilo::report
