/*
 * Turns one device event or one bolus into a short line in the page's language. Each line starts
 * from the translated label for its kind and adds only the details the record carries. Neither
 * result is escaped, so callers must escape it before putting it into HTML.
 */
#include "core/report/record_text.h"

#include "core/open_data/decimal_text.h"
#include "core/report/html_text.h"
#include "core/report/report_figures.h"
#include "core/report/report_texts.h"

namespace vessilo::report {

using open_data::DeviceEvent;

std::string EventText(const DeviceEvent& event, int language) {
    std::string text;
    switch (event.kind) {
        case DeviceEvent::Kind::Alarm:
            // The alarm's name is preferred, and its type stands in only when the name is empty;
            // the number and text follow only when present.
            text = std::string(Tr(Text::Alarm, language)) + ": " +
                   (event.alarmName.empty() ? event.alarmType.str() : event.alarmName.str());
            if (event.alarmNumber) text += " (" + std::to_string(*event.alarmNumber) + ")";
            if (!event.alarmText.empty()) text += " " + event.alarmText.str();
            return text;
        case DeviceEvent::Kind::Status:
            text = Tr(event.status == "resumed" ? Text::Resumed : Text::Suspended, language);
            if (!event.reason.empty()) text += " (" + event.reason.str() + ")";
            return text;
        case DeviceEvent::Kind::ReservoirChange:
            return Tr(Text::ReservoirChange, language);
        case DeviceEvent::Kind::TimeChange:
            text = Tr(Text::TimeChange, language);
            // The old and new clock readings are added only when both are known; with either
            // missing the line is the label alone.
            if (event.from && event.to) {
                text += ": " + open_data::DeviceTimeText(*event.from) + " \xE2\x86\x92 " +
                        open_data::DeviceTimeText(*event.to);
            }
            return text;
        case DeviceEvent::Kind::BolusTermination:
            return Tr(Text::BolusStopped, language);
        case DeviceEvent::Kind::BasalTermination:
            return Tr(Text::TempBasalStopped, language);
        // Other and any unlisted kind share one line, with the record's type appended when it has
        // one.
        case DeviceEvent::Kind::Other:
        default:
            text = Tr(Text::OtherRecord, language);
            if (!event.recordType.empty()) text += ": " + event.recordType.str();
            return text;
    }
}

std::string BolusText(const open_data::Bolus& bolus, int language) {
    std::string text;
    // With both parts, e.g. normal 1 and extended 2.5, the line reads "1 + 2.5 U"; with one part,
    // that part alone. The recorded total is used only when neither part is given.
    if (bolus.normal && bolus.extended) {
        text = DecimalDisplay(*bolus.normal, language) + " + " +
               DecimalDisplay(*bolus.extended, language) + " U";
    } else if (bolus.normal || bolus.extended) {
        text = DecimalDisplay(bolus.normal ? *bolus.normal : *bolus.extended, language) + " U";
    } else if (bolus.total) {
        text = DecimalDisplay(*bolus.total, language) + " U";
    } else {
        text = "? U";
    }
    // The duration is truncated to whole minutes, so 5,400,000 ms gives 90 min; a zero or negative
    // duration is left off.
    if (bolus.durationMs && *bolus.durationMs > 0) {
        text += " / " + std::to_string(*bolus.durationMs / 60000) + " min";
    }
    return text;
}

}  // namespace vessilo::report
