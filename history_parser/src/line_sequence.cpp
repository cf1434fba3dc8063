/*
 * Produces the output lines one per call in a fixed order: factory data once, each user setting,
 * each named profile, then each day's lines with its summary, and finally records that belonged to
 * no day. Progress lives in the context's indexes and flags, so StartLineSequence must run before
 * the first NextSequenceLine. Once sequenceEnded is set, every later call returns false with an
 * empty line. An engine error seen at the start of a call, or kept after a day step, ends the
 * sequence with the received-alarm line.
 */
#include "history_parser/src/line_sequence.h"

#include "history_parser/src/text_format.h"

namespace vessilo::history {
namespace {

const char kReceivedAlarm[] = "Stop\tReceived alarm\n";

void AppendProfileLine(std::string& line, const Profile& p) {
    line += p.isBasal ? "Basal Profile\t" : "Profile\t";
    AppendDeviceText(line, p.name);
    line += '\t';
    AppendInt(line, p.value);
    // Only basal profiles get the active column: "\tE" when active, otherwise an empty one.
    if (p.isBasal) line += p.active ? "\tE" : "\t";
    line += p.entries;
    line += '\n';
}

}  // namespace

void StartLineSequence(LibraryState& state) {
    // The day iteration walks both logs together.
    state.days.Setup(state.history.get(), state.alarms.get());
    state.context->moreDays = true;
    state.context->summaryPending = false;
    state.context->sequenceEnded = false;
}

bool NextSequenceLine(LibraryState& state, std::string& line) {
    ParseContext& context = *state.context;
    DayIteration& days = state.days;
    line.clear();
    // After the end (or a failure) every further request has no line.
    if (context.sequenceEnded) return false;
    auto end = [&context]() {
        context.sequenceEnded = true;
        return false;
    };
    // The days are over: what is left are records that belonged to no day.
    auto remaining = [&]() {
        days.NextRemainingLine(line);
        return line.empty() ? end() : true;
    };

    // The error is checked before anything else, so it stops the sequence whatever stage it has
    // reached.
    if (days.EngineError()) {
        line = kReceivedAlarm;
        return end();
    }
    if (!context.factoryDataEmitted) {
        context.factoryDataEmitted = true;
        line += "Factory Data\t";
        AppendDeviceText(line, context.factoryData);
        line += '\n';
        return true;
    }
    if (context.settingIndex < state.settings.size()) {
        const UserSetting& setting = state.settings[context.settingIndex++];
        line += "User Setting\t";
        line += setting.name;
        line += '\t';
        line += setting.value;
        line += '\n';
        return true;
    }
    // A loop and not an if, so unnamed profiles are skipped without using up a call.
    while (context.profileIndex < state.profiles.size()) {
        const Profile& profile = state.profiles[context.profileIndex++];
        if (!profile.name.empty()) {
            AppendProfileLine(line, profile);
            return true;
        }
    }

    // When the days are over, every call goes straight to the remaining records.
    if (!context.moreDays) return remaining();
    for (;;) {
        // A finished day's summary comes before the step to the previous day.
        if (context.summaryPending) {
            days.DailySummary(line);
            bool keepError = false;
            context.moreDays = days.StepToPreviousDay(keepError);
            context.summaryPending = false;
            // The engine error is cleared unless the step asks for it to be kept.
            if (!keepError) days.ClearEngineError();
            // A nonempty summary is handed out even when the error is kept.
            if (!line.empty()) return true;
            if (keepError) {
                line = kReceivedAlarm;
                return end();
            }
            if (!context.moreDays) return remaining();
            continue;
        }
        // A failed day line ends the sequence.
        if (!days.NextDayLine(line)) return end();
        if (!line.empty()) return true;
        // A day line that is empty but returned true means the day is done, so its summary comes
        // next.
        context.summaryPending = true;
        if (!context.moreDays) return remaining();
    }
}

std::string BuildHeaderText(const ParseContext& c) {
    // Every field comes from the parse context, and the two %s after the revision receive empty
    // strings.
    return Format(
        "T58024, K5 ZEV History Parser revision: 1.5.6%s%s\nZEV UID: %s\nZEV REV: %d.%d.%d\n"
        "HXF REV: %d.%d.%d\nLOGS RESET: %d\nZEV CONFIG: 0x%08X\nPRODUCT ID: %s, %s\n\n",
        "", "", c.uid.c_str(), c.zevRevision.major, c.zevRevision.minor, c.zevRevision.patch,
        c.hxfRevision.major, c.hxfRevision.minor, c.hxfRevision.patch, c.logsReset, c.zevConfig,
        c.manufacturer.c_str(), c.product.c_str());
}

}  // namespace vessilo::history
