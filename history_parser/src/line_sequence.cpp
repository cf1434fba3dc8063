#include "history_parser/src/line_sequence.h"

#include "history_parser/src/text_format.h"

namespace zevhist {
namespace {

const char kReceivedAlarm[] = "Stop\tReceived alarm\n";

std::string ProfileLine(const Profile& p) {
    std::string line = p.isBasal ? "Basal Profile\t" : "Profile\t";
    line += p.name;
    line += '\t';
    AppendInt(line, p.value);
    if (p.isBasal) line += p.active ? "\tE" : "\t";
    line += p.entries;
    line += '\n';
    return line;
}

NextLine Line(std::string text) {
    NextLine next;
    next.ok = true;
    next.line = std::move(text);
    return next;
}

}  // namespace

void StartLineSequence(LibraryState& state) {
    state.days.Setup(state.history.get(), state.alarms.get());
    state.context->moreDays = true;
    state.context->summaryPending = false;
    state.context->sequenceEnded = false;
}

NextLine NextSequenceLine(LibraryState& state) {
    ParseContext& context = *state.context;
    DayIteration& days = state.days;
    NextLine none;
    // After the end (or a failure) every further request has no line.
    if (context.sequenceEnded) return none;
    auto end = [&context](NextLine last) {
        context.sequenceEnded = true;
        return last;
    };
    // The days are over: what is left are records that belonged to no day.
    auto remainingAlarms = [&]() {
        std::string alarm = days.NextRemainingLine();
        if (!alarm.empty()) return Line(alarm);
        return end(NextLine());
    };

    if (days.EngineError()) {
        none.line = kReceivedAlarm;
        return end(none);
    }
    if (!context.factoryDataEmitted) {
        context.factoryDataEmitted = true;
        return Line("Factory Data\t" + context.factoryData + "\n");
    }
    if (context.settingIndex < state.settings.size()) {
        const UserSetting& setting = state.settings[context.settingIndex++];
        return Line("User Setting\t" + setting.name + "\t" + setting.value + "\n");
    }
    while (context.profileIndex < state.profiles.size()) {
        const Profile& profile = state.profiles[context.profileIndex++];
        if (!profile.name.empty()) return Line(ProfileLine(profile));
    }

    if (!context.moreDays) return remainingAlarms();
    for (;;) {
        if (context.summaryPending) {
            const std::string summary = days.DailySummary();
            bool keepError = false;
            context.moreDays = days.StepToPreviousDay(keepError);
            context.summaryPending = false;
            if (!keepError) days.ClearEngineError();
            if (!summary.empty()) return Line(summary);
            if (keepError) {
                none.line = kReceivedAlarm;
                return end(none);
            }
            if (!context.moreDays) return remainingAlarms();
            continue;
        }
        DayLine next = days.NextDayLine();
        if (!next.ok) {
            none.line = next.line;
            return end(none);
        }
        if (!next.line.empty()) return Line(next.line);
        context.summaryPending = true;
        if (!context.moreDays) return remainingAlarms();
    }
}

std::string BuildHeaderText(const ParseContext& c) {
    return Format(
        "T58024, K5 ZEV History Parser revision: 1.5.6%s%s\nZEV UID: %s\nZEV REV: %d.%d.%d\n"
        "HXF REV: %d.%d.%d\nLOGS RESET: %d\nZEV CONFIG: 0x%08X\nPRODUCT ID: %s, %s\n\n",
        "", "", c.uid.c_str(), c.zevRevision.major, c.zevRevision.minor, c.zevRevision.patch,
        c.hxfRevision.major, c.hxfRevision.minor, c.hxfRevision.patch, c.logsReset, c.zevConfig,
        c.manufacturer.c_str(), c.product.c_str());
}

}  // namespace zevhist
