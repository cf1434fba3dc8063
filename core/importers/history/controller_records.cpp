#include "core/importers/history/controller_records.h"

#include <algorithm>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/importers/history/library_line.h"
#include "core/importers/history/library_line_visitor.h"
#include "core/open_data/decimal_text.h"
#include "core/records/basal_duration.h"
#include "core/text/codepage1252.h"

namespace vessilo::open_data {

namespace {

std::string Utf8(std::string_view text1252) {
    return Cp1252ToUtf8(text1252);
}

bool Same(std::string_view a, std::string_view b) {
    return SameText1252NoCase(a, b);
}

std::optional<DeviceTime> Calendar(const vessilo::DeviceDate& date,
                                   const vessilo::DeviceTime& time) {
    const DeviceTime value{date.year, date.month, date.day, time.hour, time.minute, time.second};
    if (!IsCalendarTime(value)) return std::nullopt;
    return value;
}

std::optional<Decimal> Hundredths(const OptionalInt& value) {
    if (!value) return std::nullopt;
    return Decimal{*value, 2};
}

std::optional<int64_t> MinutesMs(const OptionalInt& minutes) {
    if (!minutes) return std::nullopt;
    return int64_t{*minutes} * 60000;
}

// What the builder works out once per distinct device name (an alarm's, a record type's, a
// tag): a full history repeats a handful of names thousands of times. Map entries never move.
template <typename Value>
class NameTable {
  public:
    // The entry of `name`; `make(name)` makes it the first time.
    template <typename Make>
    Value& Get(std::string_view name, Make make) {
        auto known = entries_.find(name);
        if (known == entries_.end()) known = entries_.emplace(std::string(name), make(name)).first;
        return known->second;
    }

  private:
    std::map<std::string, Value, std::less<>> entries_;
};

class Builder final : public LibraryLineVisitor {
  public:
    explicit Builder(Document& document) : document_(document) {}

    void Line(std::string_view text) {
        ParseLibraryLine(text, own_);
        Line(own_, text);
    }

    // A line parsed by the caller from `text`; it is read only during the call.
    void Line(const LibraryLine& line, std::string_view text) {
        line_ = &line;
        text_ = text;
        VisitLibraryLine(line, *this);
    }

    // History lines by type.
    void Glucose(const LibraryLine&) override { History(&Builder::Reading); }
    void Carbs(const LibraryLine&) override { History(&Builder::FoodRecord); }
    void Bolus(const LibraryLine&) override { History(&Builder::BolusRecord); }
    void Basal(const LibraryLine&) override { History(&Builder::BasalRecord); }
    void Suspend(const LibraryLine&) override { History(&Builder::SuspendRecord); }
    void Resume(const LibraryLine&) override { History(&Builder::ResumeRecord); }
    void Deactivate(const LibraryLine&) override { History(&Builder::DeactivateRecord); }
    void Activate(const LibraryLine&) override { History(&Builder::ActivateRecord); }
    void Occlusion(const LibraryLine&) override { History(&Builder::OcclusionRecord); }
    void ClockChange(const LibraryLine&) override { History(&Builder::TimeChange); }
    void HistoryAlarm(const LibraryLine&) override { History(&Builder::AlarmRecord); }
    void PumpAlarmType(const LibraryLine&) override { History(&Builder::PumpAlarmTypeRecord); }
    void TermBasal(const LibraryLine&) override { History(&Builder::TermBasalRecord); }
    void TermBolus(const LibraryLine&) override { History(&Builder::TermBolusRecord); }
    // INVALID, DOWNLOAD, CGM and unknown types: kept by their name.
    void OtherHistory(const LibraryLine&) override { History(&Builder::OtherRecord); }

    // The other kinds of line.
    void UserSetting(const LibraryLine&) override {
        settings_.deviceSettings.emplace_back(Utf8(line_->name), Utf8(line_->value));
        hasSettings_ = true;
    }
    void FactoryData(const LibraryLine&) override {
        if (!line_->value.empty()) document_.source.factoryData = Utf8(line_->value);
    }
    void Stop(const LibraryLine&) override {
        document_.problems.push_back({"history",
                                      std::nullopt,
                                      "the library stopped reading: " + Utf8(line_->failure.reason),
                                      {}});
    }
    void Empty(const LibraryLine&) override {}
    void Other(const LibraryLine&) override {
        document_.problems.push_back(
            {"history", std::nullopt, "line not understood: " + Utf8(text_), {}});
    }

    void Finish() {
        // Document order, and the running clock's order for the durations and clock changes.
        std::vector<OrderedRecord> order = SortOrderWithTimes(data_);
        const std::vector<size_t> byRunning = RunningOrder(order);
        FindClockChanges(byRunning);
        FillBasalDurations(order, byRunning);
        // Into that order in place: a second list of the records would double the memory
        // the model touches.
        Permute(data_, order);
        std::vector<Datum>& sorted = data_;
        if (document_.data.empty()) {
            document_.data = std::move(sorted);
        } else {
            for (Datum& datum : sorted) document_.data.push_back(std::move(datum));
            SortData(document_.data);
        }
        // Problems in log order, oldest record first, like the data.
        std::stable_sort(document_.problems.begin(), document_.problems.end(),
                         [](const Problem& a, const Problem& b) {
                             return std::make_pair(a.log, a.record.value_or(-1)) <
                                    std::make_pair(b.log, b.record.value_or(-1));
                         });
        if (hasSettings_) {
            settings_.deviceTime = newest_.value_or(DeviceTime{});
            document_.pumpSettings = std::move(settings_);
        }
    }

  private:
    // The records that carry a running clock, in its order; equal readings in document order.
    std::vector<size_t> RunningOrder(const std::vector<OrderedRecord>& order) const {
        std::vector<size_t> byRunning;
        for (const OrderedRecord& record : order) {
            if (running_[record.index]) byRunning.push_back(record.index);
        }
        std::stable_sort(byRunning.begin(), byRunning.end(),
                         [&](size_t a, size_t b) { return *running_[a] < *running_[b]; });
        return byRunning;
    }

    // Where the device clock moved against the running clock: the time-change or date-change
    // record beside the move gets its shift; a move that no record explains is a problem,
    // because the records before it are in the old clock.
    void FindClockChanges(const std::vector<size_t>& byRunning) {
        CivilClock clock;
        constexpr size_t kNone = static_cast<size_t>(-1);
        size_t change = kNone;  // the latest change record not yet matched to a move
        std::optional<size_t> previous;
        int64_t previousOffset = 0;
        for (size_t i : byRunning) {
            const int64_t offset = clock.Seconds(data_[i].deviceTime) - *running_[i];
            auto* event = std::get_if<DeviceEvent>(&data_[i].payload);
            if (event && event->kind == DeviceEvent::Kind::TimeChange) change = i;
            if (previous && offset != previousOffset) {
                const int64_t shift = offset - previousOffset;
                const bool recorded = change != kNone && *running_[change] >= *running_[*previous];
                if (recorded) {
                    std::get<DeviceEvent>(data_[change].payload).shiftSeconds = shift;
                    change = kNone;
                } else {
                    UnexplainedMove(data_[*previous], data_[i], shift);
                }
                document_.clockMoves.push_back(
                    {data_[*previous].deviceTime, data_[i].deviceTime, shift, recorded});
            }
            previous = i;
            previousOffset = offset;
        }
    }

    void UnexplainedMove(const Datum& before, const Datum& after, int64_t shift) {
        document_.problems.push_back(
            {after.origin.log.str(), after.origin.record,
             "the device clock moved by " + ShiftText(shift) + " after " + before.origin.log.str() +
                 " record " + std::to_string(before.origin.record) +
                 " with no record of a time change: the records before are in the old clock",
             before.deviceTime});
    }

    // The interval of each basal record lasts until the next record that ends one, or
    // until the newest history or alarm record of the file (the moment of the download).
    // Where the lines carry the controller's running clock, "next" and "how long" are by that
    // clock: a clock set back or forward, or a daylight-saving shift, bends neither. `order`
    // lists the records in document order, `byRunning` those with a running clock in its order.
    void FillBasalDurations(const std::vector<OrderedRecord>& order,
                            const std::vector<size_t>& byRunning) {
        const bool running = newestRunning_ && RolesAllRunning();
        BasalDurationChain chain;
        if (newest_) chain.EndAt(running ? *newestRunning_ : CivilSeconds(*newest_));
        // Walking backwards, the next record that ends an interval is always known.
        const size_t n = running ? byRunning.size() : order.size();
        for (size_t k = n; k-- > 0;) {
            const size_t index = running ? byRunning[k] : order[k].index;
            const uint8_t role = roles_[index];
            if (role == 0) continue;
            const int64_t start = running ? *running_[index] : order[k].seconds;
            // Only the basal records themselves are read: the others stay out of the cache.
            if (role & kIsBasal) {
                std::get<open_data::Basal>(data_[index].payload).durationMs =
                    chain.SecondsFrom(start) * 1000;
            }
            if (role & kEndsBasal) chain.EndAt(start);
        }
    }

    // Whether every basal interval and every record that ends one carries a running clock.
    bool RolesAllRunning() const {
        for (size_t i = 0; i < roles_.size(); ++i) {
            if (roles_[i] != 0 && !running_[i]) return false;
        }
        return true;
    }

    // Puts data[order[k].index] at k for every k, following the cycles of the permutation;
    // `order` is used up.
    static void Permute(std::vector<Datum>& data, std::vector<OrderedRecord>& order) {
        for (size_t start = 0; start < order.size(); ++start) {
            if (order[start].index == start) continue;
            Datum held = std::move(data[start]);
            size_t k = start;
            for (;;) {
                const size_t from = order[k].index;
                order[k].index = k;  // done
                if (from == start) {
                    data[k] = std::move(held);
                    break;
                }
                data[k] = std::move(data[from]);
                k = from;
            }
        }
    }

    // A new record whose payload is made in its place from `args` (none: the caller fills
    // it in there).
    template <typename T, typename... Args>
    T& Place(const DeviceTime& time, const Origin& origin, bool endsBasal, Args&&... args) {
        Datum& datum = data_.emplace_back();
        datum.deviceTime = time;
        datum.origin = origin;
        roles_.push_back(static_cast<uint8_t>(
            (endsBasal ? kEndsBasal : 0) | (std::is_same_v<T, open_data::Basal> ? kIsBasal : 0)));
        running_.push_back(stampRunning_);
        return datum.payload.emplace<T>(std::forward<Args>(args)...);
    }
    template <typename T>
    void Add(const DeviceTime& time, const Origin& origin, T&& payload, bool endsBasal = false) {
        Place<std::decay_t<T>>(time, origin, endsBasal, std::forward<T>(payload));
    }

  public:
    void Reserve(size_t lines) {
        data_.reserve(lines);
        roles_.reserve(lines);
        running_.reserve(lines);
    }

  private:
    // The first history or alarm line is the newest: its time stands for the download.
    bool Stamp(DeviceTime& time, const char* log) {
        const auto parsed = Calendar(line_->date, line_->time);
        if (!parsed) {
            document_.problems.push_back(
                {log,
                 line_->recordNumber,
                 "impossible device time " + Utf8(line_->Field(3)) + " " + Utf8(line_->Field(4)),
                 {}});
            return false;
        }
        time = *parsed;
        stampRunning_ = line_->elapsed;
        if (!newest_) {
            newest_ = time;
            newestRunning_ = stampRunning_;
        }
        return true;
    }

    template <typename T>
    const T* DetailsAs() const {
        return std::get_if<T>(&line_->details);
    }

    // A history line's record made by `make` from its time and origin; a line without a
    // calendar time is a problem instead.
    using Make = void (Builder::*)(const DeviceTime& time, const Origin& origin);
    void History(Make make) {
        DeviceTime time;
        if (!Stamp(time, "history")) return;
        (this->*make)(time, Origin{"history", line_->recordNumber.value_or(0)});
    }

    void FoodRecord(const DeviceTime& time, const Origin& origin) {
        const auto* carbs = DetailsAs<CarbDetails>();
        if (carbs == nullptr || !carbs->carbs) return Unusable(origin, "carbohydrates missing");
        Food food;
        food.carbohydrateGrams = *carbs->carbs;
        food.preset = carbs->preset;
        Add(time, origin, std::move(food));
    }

    void SuspendRecord(const DeviceTime& time, const Origin& origin) {
        open_data::Basal basal;
        basal.delivery = open_data::Basal::Delivery::Suspend;
        Add(time, origin, std::move(basal), true);
    }

    void ResumeRecord(const DeviceTime& time, const Origin& origin) {
        Add(time, origin, Status("resumed", ""));
    }

    void DeactivateRecord(const DeviceTime& time, const Origin& origin) {
        Add(time, origin, Status("suspended", "deactivated"), true);
    }

    void ActivateRecord(const DeviceTime& time, const Origin& origin) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::ReservoirChange;
        Add(time, origin, std::move(event), true);
    }

    void OcclusionRecord(const DeviceTime& time, const Origin& origin) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::Alarm;
        event.alarmType = "occlusion";
        event.alarmName = occlusion_;
        event.category = occlusion_;
        Add(time, origin, std::move(event));
    }

    void AlarmRecord(const DeviceTime& time, const Origin& origin) {
        const auto* alarm = DetailsAs<AlarmDetails>();
        Alarm(time, origin, alarm ? alarm->description : std::string_view(),
              alarm ? alarm->alarmType : OptionalInt());
    }

    void TermBasalRecord(const DeviceTime& time, const Origin& origin) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::BasalTermination;
        if (const auto* term = DetailsAs<TermBasalDetails>()) {
            if (term->timeRemaining) event.timeRemaining = *term->timeRemaining;
        }
        Add(time, origin, std::move(event), true);
    }

    void TermBolusRecord(const DeviceTime& time, const Origin& origin) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::BolusTermination;
        if (const auto* term = DetailsAs<TermBolusDetails>()) {
            if (term->timeRemaining) event.timeRemaining = *term->timeRemaining;
            if (term->volumeRemaining) event.volumeRemaining = *term->volumeRemaining;
        }
        Add(time, origin, std::move(event));
    }

    void PumpAlarmTypeRecord(const DeviceTime& time, const Origin& origin) {
        // A history line of these types carries no details.
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::Alarm;
        event.alarmType = "other";
        event.category = TypeNameUtf8();
        Add(time, origin, std::move(event));
    }

    void OtherRecord(const DeviceTime& time, const Origin& origin) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::Other;
        event.recordType = TypeNameUtf8();
        Add(time, origin, std::move(event));
    }

    static DeviceEvent Status(StaticText status, StaticText reason) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::Status;
        event.status = status;
        event.reason = reason;
        return event;
    }

    void Unusable(const Origin& origin, const std::string& reason) {
        document_.problems.push_back({origin.log.str(), origin.record, reason, {}});
    }

    void Reading(const DeviceTime& time, const Origin& origin) {
        const auto* glucose = DetailsAs<GlucoseDetails>();
        if (glucose == nullptr) return Unusable(origin, "glucose reading missing");
        Smbg smbg;
        // The controller stores HIGH and LOW without a number; the host import reads them as
        // its bounds 600 and 20, and so does the export, marked as out of range.
        switch (glucose->readingKind) {
            case GlucoseReading::kHigh:
                smbg.value = smbg.threshold = 600;
                smbg.range = Smbg::Range::High;
                break;
            case GlucoseReading::kLow:
                smbg.value = smbg.threshold = 20;
                smbg.range = Smbg::Range::Low;
                break;
            case GlucoseReading::kValue:
                if (!glucose->reading) return Unusable(origin, "glucose reading without a value");
                smbg.value = *glucose->reading;
                break;
            case GlucoseReading::kNone:
                return Unusable(origin, "glucose reading without a value (---)");
        }
        smbg.manual = glucose->bgFlags == "Manual";
        if (glucose->bgFlags == "Temp Error") smbg.temperatureWarning = true;
        smbg.excludedFromStatistics = !glucose->statistics;
        if (glucose->tag1 == "Control" || glucose->tag2 == "Control") smbg.controlSolution = true;
        if (!glucose->tag1.empty()) smbg.tags.push_back(TagUtf8(glucose->tag1));
        if (!glucose->tag2.empty()) smbg.tags.push_back(TagUtf8(glucose->tag2));
        Add(time, origin, std::move(smbg));
    }

    void BolusRecord(const DeviceTime& time, const Origin& origin) {
        const auto* details = DetailsAs<BolusDetails>();
        if (details == nullptr || !details->volume) return Unusable(origin, "bolus volume missing");
        const Decimal volume{*details->volume, 2};
        open_data::Bolus bolus;
        if (!details->extendedDurationMinutes) {
            bolus.normal = volume;
        } else {
            bolus.durationMs = MinutesMs(details->extendedDurationMinutes);
            if (!details->immediateDuration) {
                bolus.kind = open_data::Bolus::Kind::Square;
                bolus.extended = volume;
            } else {
                // The record holds the sum only, not how it was split.
                bolus.kind = open_data::Bolus::Kind::DualSquare;
                bolus.total = volume;
            }
        }
        Add(time, origin, std::move(bolus));
        if (details->calculation) Calculator(time, origin, *details->calculation);
    }

    void Calculator(const DeviceTime& time, const Origin& bolusOrigin, const BolusCalculation& c) {
        Wizard wizard;
        wizard.recommendedNet = Hundredths(c.suggested);
        wizard.recommendedCarb = Hundredths(c.mealBolus);
        wizard.recommendedCorrection = Hundredths(c.correctionBolus);
        wizard.carbInput = c.carbs;
        wizard.bgInput = c.glucose;
        wizard.insulinOnBoard = Hundredths(c.correctionInsulinOnBoard);
        wizard.mealInsulinOnBoard = Hundredths(c.mealInsulinOnBoard);
        wizard.insulinCarbRatio = c.icRatio;
        wizard.insulinSensitivity = c.correct;
        wizard.bgTarget = c.targetGlucose;
        wizard.bgCorrectAbove = c.correctionAbove;
        wizard.reverseCorrection = c.reverseCorrection;
        wizard.bolus = bolusOrigin;
        wizard.calculationRecord = c.calculationRecord.value_or(-1);
        // The calculator's record has no line of its own; it is dated by its bolus.
        const Origin calculation{"history", wizard.calculationRecord};
        Add(time, calculation, std::move(wizard));
    }

    void BasalRecord(const DeviceTime& time, const Origin& origin) {
        const auto* details = DetailsAs<BasalDetails>();
        if (details == nullptr) return Unusable(origin, "basal rate missing");
        open_data::Basal basal;
        if (details->kind == BasalKind::kOff) {
            basal.rate = Decimal{0, 2};
        } else {
            basal.rate = Hundredths(details->rate);
            if (!basal.rate) return Unusable(origin, "basal rate missing");
        }
        if (details->kind != BasalKind::kScheduled) {
            basal.delivery = open_data::Basal::Delivery::Temp;
            basal.expectedDurationMs = MinutesMs(details->durationMinutes);
            if (details->kind == BasalKind::kPercentTemp && details->percent) {
                // The line gives the rate in force too: both are kept, so that the insulin
                // delivered can be worked out from the export alone.
                basal.percent = Decimal{*details->percent, 2};
            }
        }
        Add(time, origin, std::move(basal), true);
    }

    void TimeChange(const DeviceTime& time, const Origin& origin) {
        DeviceEvent event;
        event.kind = DeviceEvent::Kind::TimeChange;
        event.from = time;
        DeviceTime to = time;
        if (const auto* clock = DetailsAs<TimeAdjustDetails>()) {
            to.hour = clock->hour;
            to.minute = clock->minute;
            to.second = 0;
        } else if (const auto* date = DetailsAs<DateChangeDetails>()) {
            to.year = date->date.year;
            to.month = date->date.month;
            to.day = date->date.day;
        }
        if (IsCalendarTime(to)) event.to = to;
        Add(time, origin, std::move(event));
    }

    // The line's type name in UTF-8, converted once per distinct name and shared by every
    // record that holds it.
    const SharedText& TypeNameUtf8() {
        return typeNames_.Get(line_->typeName,
                              [](std::string_view raw) { return SharedText(Utf8(raw)); });
    }

    // A reading's tag in UTF-8: converted once per distinct tag (a history has a handful).
    const std::string& TagUtf8(std::string_view tag) { return tags_.Get(tag, Utf8); }

    // An alarm of the line's type (its category), device name and number.
    void Alarm(const DeviceTime& time, const Origin& origin, std::string_view name,
               OptionalInt number) {
        AlarmFacts& facts = FactsOf(name);
        // An alarm name comes with the same type line after line: the last one is kept.
        if (!facts.categoryKnown || line_->typeName != facts.categoryRaw) {
            facts.category = TypeNameUtf8();
            facts.categoryRaw = line_->typeName;
            facts.categoryKnown = true;
        }
        DeviceEvent& event = Place<DeviceEvent>(time, origin, facts.endsBasal);
        event.kind = DeviceEvent::Kind::Alarm;
        event.alarmName = facts.name;
        event.alarmNumber = number;
        event.alarmType = facts.type;
        event.alarmText = facts.text;
        event.category = facts.category;
    }

    // What an alarm name means, looked up once per distinct name: a full history holds
    // thousands of alarms with a handful of names.
    struct AlarmFacts {
        SharedText name;  // UTF-8
        StaticText type;
        SharedText text;
        bool endsBasal;
        // The category of the last alarm of this name, raw and in UTF-8.
        bool categoryKnown = false;
        std::string categoryRaw;
        SharedText category;
    };
    AlarmFacts& FactsOf(std::string_view name) {
        return alarmFacts_.Get(name, [](std::string_view raw) {
            return AlarmFacts{SharedText(Utf8(raw)),
                              StaticText::FromStatic(AlarmTypeFor(raw)),
                              SharedText(AlarmText(raw)),
                              EndsBasal(raw),
                              false,
                              {},
                              {}};
        });
    }

    void PumpAlarm(const LibraryLine&) override {
        DeviceTime time;
        if (!Stamp(time, "alarm")) return;
        const Origin origin{"alarm", line_->recordNumber.value_or(0)};
        const auto* alarm = DetailsAs<AlarmDetails>();
        Alarm(time, origin, alarm ? alarm->description : std::string_view(),
              alarm ? alarm->alarmType : OptionalInt());
    }

    // The alarms after which the host import ends a basal interval (they make a delivery-off
    // companion record there).
    static bool EndsBasal(std::string_view name) {
        static const char* const kNames[] = {
            "AlrmHAZ_ZEV_AUTO_OFF", "AlrmHAZ_REMOTE",        "AlrmEXP_WARNING",
            "AlrmHAZ_PUMP_ALARM",   "AlrmHAZ_PUMP_AUTO_OFF", "AlrmHAZ_PUMP_EXPIRED",
            "AlrmHAZ_PUMP_FAIL",    "AlrmHAZ_PUMP_OCCL",     "AlrmHAZ_PUMP_VOL"};
        for (const char* known : kNames) {
            if (Same(name, known)) return true;
        }
        return false;
    }

    static const char* AlarmText(std::string_view name) {
        static const std::pair<const char*, const char*> kTexts[] = {
            {"AlrmHAZ_PUMP_ALARM", "Nodu alarm"},
            {"AlrmHAZ_PUMP_AUTO_OFF",
             "Fifteen minutes until the pump stops delivering insulin due to inactivity"},
            {"AlrmHAZ_PUMP_EXPIRED", "Nodu expired"},
            {"AlrmHAZ_PUMP_FAIL", "System error"},
            {"AlrmHAZ_PUMP_OCCL", "Pump site occluded"},
            {"AlrmHAZ_PUMP_VOL", "Empty reservoir"},
            {"AlrmADV_PUMP_EXP1", "Nodu expiration advisory"},
            {"AlrmADV_PUMP_EXP2", "Nodu expiration alert"},
            {"AlrmADV_PUMP_OCCL", "Pump site occluded"},
            {"AlrmADV_PUMP_SUSPEND", "Suspend done"},
            {"AlrmADV_PUMP_VOL", "Low reservoir"}};
        for (const auto& [known, text] : kTexts) {
            if (Same(name, known)) return text;
        }
        return "";
    }

    void Summary(const LibraryLine&) override {
        const SummaryValues& v = line_->summary;
        const auto day = Calendar(v.date, {});
        if (!day) {
            document_.problems.push_back(
                {"history",
                 std::nullopt,
                 "daily summary with an impossible date " + Utf8(line_->Field(2)),
                 {}});
            return;
        }
        DailyTotal total;
        total.date = *day;
        total.basal = Hundredths(v.totalBasal);
        total.bolus = Hundredths(v.totalBolus);
        total.total = Hundredths(v.totalInsulin);
        // A confirmation mark is shown only beside a total.
        if (v.totalBasal) total.basalConfirmed = v.basalConfirmed;
        if (v.totalBolus) total.bolusConfirmed = v.bolusConfirmed;
        total.inProgress = v.inProgress;
        total.error = Utf8(v.error);
        stampRunning_.reset();
        // Summaries are no log records: they are numbered in the order the library gives them.
        Add(*day, {"summary", ++summaries_}, std::move(total));
    }

    static std::vector<ScheduleEntry> Merged(const ProfileValues& profile, int scale) {
        std::vector<ScheduleEntry> entries;
        for (int i = 0; i < 48; ++i) {
            const OptionalInt value = profile.entries[static_cast<size_t>(i)];
            if (!value) continue;
            const Decimal amount{*value, scale};
            if (!entries.empty() && entries.back().value.units == amount.units) continue;
            entries.push_back({int64_t{i} * 30 * 60000, amount});
        }
        return entries;
    }

    void BasalProfile(const LibraryLine&) override {
        hasSettings_ = true;
        const std::string name = Utf8(line_->profile.name);
        settings_.basalSchedules[name] = Merged(line_->profile, 2);
        if (line_->profile.active) settings_.activeSchedule = name;
    }

    void Profile(const LibraryLine&) override {
        hasSettings_ = true;
        const std::string_view name = line_->profile.name;
        const std::vector<ScheduleEntry> entries = Merged(line_->profile, 0);
        if (name == "ICRatio") {
            settings_.carbRatio = entries;
        } else if (name == "Correction") {
            settings_.insulinSensitivity = entries;
        } else if (name == "Target BG" || name == "BGThresh") {
            MergeTargets(entries, name == "Target BG");
        }
    }

    // Targets and correct-above thresholds share one list, split wherever either changes.
    void MergeTargets(const std::vector<ScheduleEntry>& entries, bool target) {
        (target ? targets_ : thresholds_) = entries;
        auto at = [](const std::vector<ScheduleEntry>& list, int64_t start) -> std::optional<int> {
            std::optional<int> value;
            for (const ScheduleEntry& e : list) {
                if (e.startMs <= start) value = static_cast<int>(e.value.units);
            }
            return value;
        };
        std::vector<int64_t> starts;
        for (const auto& e : targets_) starts.push_back(e.startMs);
        for (const auto& e : thresholds_) starts.push_back(e.startMs);
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        settings_.bgTarget.clear();
        for (int64_t start : starts) {
            settings_.bgTarget.push_back({start, at(targets_, start), at(thresholds_, start)});
        }
    }

    void Failure(const LibraryLine&) override {
        // What failed ("CRC", "EEPROM" or ""), in which log, which record.
        const std::string_view what = line_->failure.reason;
        const std::string log = line_->failure.log == "Alarm" ? "alarm" : "history";
        const std::string reason = what == "CRC"      ? "failed CRC check"
                                   : what == "EEPROM" ? "EEPROM read error"
                                                      : "record could not be read";
        document_.problems.push_back({log, line_->failure.recordNumber, reason, {}});
    }

    Document& document_;
    LibraryLine own_;                  // for lines given as text
    const LibraryLine* line_ = &own_;  // the line being read
    std::string_view text_;            // its text
    std::vector<Datum> data_;          // in the order made
    // Beside each record: whether it is a basal interval, and whether it ends the interval of
    // the basal rate before it.
    static constexpr uint8_t kIsBasal = 1, kEndsBasal = 2;
    std::vector<uint8_t> roles_;
    std::vector<std::optional<int64_t>> running_;  // beside each record: its running clock
    std::optional<int64_t> stampRunning_;          // of the line being read
    std::optional<int64_t> newestRunning_;         // of the download's moment
    NameTable<AlarmFacts> alarmFacts_;             // by the alarm's raw name
    NameTable<SharedText> typeNames_;              // raw name to UTF-8
    NameTable<std::string> tags_;                  // raw tag to UTF-8
    const SharedText occlusion_{"OCCLUSION"};      // name and category of an occlusion record
    PumpSettings settings_;
    bool hasSettings_ = false;
    std::vector<ScheduleEntry> targets_, thresholds_;
    std::optional<DeviceTime> newest_;
    int summaries_ = 0;
};

}  // namespace

const char* AlarmTypeFor(std::string_view name) {
    static const std::pair<const char*, const char*> kFamilies[] = {
        {"AlrmHAZ_PUMP_VOL", "no_insulin"},    {"AlrmADV_PUMP_VOL", "low_insulin"},
        {"AlrmHAZ_PUMP_OCCL", "occlusion"},    {"AlrmADV_PUMP_OCCL", "occlusion"},
        {"AlrmHAZ_PUMP_AUTO_OFF", "auto_off"}, {"AlrmADV_PUMP_AUTO_OFF", "auto_off"},
        {"AlrmHAZ_ZEV_AUTO_OFF", "auto_off"},  {"AlrmHAZ_PUMP_EXPIRED", "no_delivery"},
        {"AlrmHAZ_PUMP_FAIL", "no_delivery"},  {"AlrmALRT_BATT_LOW", "low_power"},
    };
    for (const auto& [known, family] : kFamilies) {
        if (SameText1252NoCase(name, known)) return family;
    }
    return "other";
}

struct ControllerRecordsBuilder::State {
    explicit State(Document& document) : builder(document) {}
    Builder builder;
    std::size_t lines = 0;
};

ControllerRecordsBuilder::ControllerRecordsBuilder(Document& document)
    : state_(std::make_unique<State>(document)) {}
ControllerRecordsBuilder::~ControllerRecordsBuilder() = default;

void ControllerRecordsBuilder::Reserve(std::size_t lines) {
    state_->builder.Reserve(lines);
}

void ControllerRecordsBuilder::Add(const LibraryLine& line, std::string_view text) {
    state_->builder.Line(line, text);
    ++state_->lines;
}

void ControllerRecordsBuilder::Add(std::string_view text) {
    state_->builder.Line(text);
    ++state_->lines;
}

void ControllerRecordsBuilder::Finish() {
    state_->builder.Finish();
}

std::size_t ControllerRecordsBuilder::LinesAdded() const {
    return state_->lines;
}

void AddControllerRecords(const std::vector<std::string_view>& lines, Document& document) {
    ControllerRecordsBuilder builder(document);
    builder.Reserve(lines.size());
    for (std::string_view line : lines) builder.Add(line);
    builder.Finish();
}

}  // namespace vessilo::open_data
