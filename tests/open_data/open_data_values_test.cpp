// Numbers, times and meter readings of the export: exact decimals, UTC times around a change
// of the clocks, and every meter slot accounted for.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "core/importers/history/controller_records.h"
#include "core/open_data/csv_writer.h"
#include "core/open_data/decimal_text.h"
#include "core/open_data/json_writer.h"
#include "core/importers/gm550/meter_records.h"
#include "core/open_data/open_data_model.h"
#include "core/open_data/time_zone.h"

namespace {

using namespace vessilo::open_data;

// Each device text must parse and print back as its shortest form: trailing zeros and surrounding
// spaces drop, and a zero of any scale prints as "0".
TEST(OpenDataDecimal, DeviceTextsKeepTheirValueWithoutNoise) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"0.35", "0.35"}, {"1.50", "1.5"}, {"0.00", "0"},   {"-0.50", "-0.5"},
                 {"12", "12"},     {"0.05", "0.05"}, {" 7 ", "7"},   {"-150", "-150"},
                 {"100.10", "100.1"}};
    for (const auto& c : cases) {
        const auto value = ParseDecimal(c.in);
        ASSERT_TRUE(value) << c.in;
        EXPECT_EQ(DecimalText(*value), c.out) << c.in;
    }
    // The test expects every one of these to be rejected, the empty text included.
    for (const char* bad : {"", "off", "---", "1.2.3", "1,5", "-", "1234567890123456789"}) {
        EXPECT_FALSE(ParseDecimal(bad)) << bad;
    }
    // Shifted moves the point by the given number of places: 50 at scale 2 is 0.50, printed "0.5";
    // -5 becomes -0.05.
    EXPECT_EQ(DecimalText(Shifted(*ParseDecimal("50"), 2)), "0.5");
    EXPECT_EQ(DecimalText(Shifted(*ParseDecimal("-5"), 2)), "-0.05");
}

// Every seventh hundredth from -1000.00 to 1000.00 must survive text, parse and text again
// unchanged.
TEST(OpenDataDecimal, EveryHundredthRoundTrips) {
    for (int64_t v = -100000; v <= 100000; v += 7) {
        const std::string text = DecimalText({v, 2});
        const auto back = ParseDecimal(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(DecimalText(*back), text);
        // The bound is tight below one unit: 5 prints "0.05", four characters against the one of
        // "5"; -5 prints "-0.05", five against two.
        EXPECT_LE(text.size(), std::to_string(v).size() + 3) << text;
    }
}

// The writers append numbers after what is already there; the extremes of the range must not
// overflow when the sign is taken off.
TEST(OpenDataDecimal, AppendsAfterExistingTextAcrossTheWholeRange) {
    // INT64_MIN cannot be negated in int64, so its digits must come from the unsigned magnitude.
    // INT64_MAX at scale 9 puts the point after ten digits. -120 at scale 3 is -0.120, printed
    // "-0.12".
    const struct {
        Decimal value;
        const char* text;
    } cases[] = {{{INT64_MIN, 0}, "-9223372036854775808"},
                 {{INT64_MAX, 9}, "9223372036.854775807"},
                 {{-1, 9}, "-0.000000001"},
                 {{0, 9}, "0"},
                 {{-120, 3}, "-0.12"},
                 {{7, 0}, "7"}};
    for (const auto& c : cases) {
        std::string out = "x,";
        AppendDecimal(out, c.value);
        EXPECT_EQ(out, std::string("x,") + c.text);
        EXPECT_EQ(DecimalText(c.value), c.text);
    }
    // AppendWhole adds no separator, so the minimum and the following zero run together in one
    // string.
    std::string out = "[";
    AppendWhole(out, INT64_MIN);
    AppendWhole(out, 0);
    EXPECT_EQ(out, "[-92233720368547758080");
}

// Central European time: +1 h, +2 h from 2025-03-30 01:00Z to 2025-10-26 01:00Z.
class CentralEurope : public ZoneRule {
  public:
    // Returns minutes east of UTC: 120 inside the half-open summer interval, 60 everywhere else,
    // so the end instant itself is already winter time.
    int OffsetAtUtc(int64_t utc) const override {
        const int64_t start = CivilSeconds({2025, 3, 30, 1, 0, 0});
        const int64_t end = CivilSeconds({2025, 10, 26, 1, 0, 0});
        return utc >= start && utc < end ? 120 : 60;
    }
};

// Only literals and static tables make a StaticText: a text built at run time, or a
// writable buffer, would leave the record with a view into freed memory.
static_assert(std::is_constructible_v<StaticText, const char (&)[6]>);
// A std::string or a view of one could be freed or changed while a record still points at it, so
// neither may build a StaticText; nor may a bare pointer or a writable array.
static_assert(!std::is_constructible_v<StaticText, std::string>);
static_assert(!std::is_constructible_v<StaticText, std::string_view>);
static_assert(!std::is_constructible_v<StaticText, const char*>);
static_assert(!std::is_constructible_v<StaticText, char (&)[6]>);

// SharedText owns its characters, copies share one buffer, and it compares equal to literals and
// std::string by content.
TEST(OpenDataTexts, SharedTextsAreOneCopyAndCompareByTheirCharacters) {
    std::string name = "AlrmADV_PUMP_EXP1 with a long name";
    SharedText a(name);
    name.assign(name.size(), 'x');  // the source may change or go: the text has its own copy
    const SharedText b = a;
    // Equal data pointers show that the copy shares the first text's storage.
    EXPECT_EQ(a.view().data(), b.view().data()) << "a copy allocates no text of its own";
    EXPECT_EQ(b, "AlrmADV_PUMP_EXP1 with a long name");
    EXPECT_EQ(b, std::string("AlrmADV_PUMP_EXP1 with a long name"));
    EXPECT_NE(b, SharedText(std::string("AlrmADV_PUMP_EXP1")));
    // Default construction, an empty literal and an empty std::string must all give the same empty
    // text.
    for (const SharedText& empty : {SharedText(), SharedText(""), SharedText(std::string())}) {
        EXPECT_TRUE(empty.empty());
        EXPECT_EQ(empty, "");
        EXPECT_EQ(empty.str(), "");
    }
    const StaticText log = "history";
    EXPECT_EQ(log, "history");
    EXPECT_NE(log, "alarm");
    EXPECT_EQ(std::string("history"), log);
    EXPECT_TRUE(StaticText().empty());
    // AlarmTypeFor returns a static-table text for an alarm name, which FromStatic can wrap
    // without copying.
    EXPECT_EQ(StaticText::FromStatic(AlarmTypeFor("AlrmHAZ_PUMP_VOL")), "no_insulin");
}

// Each local device time is turned into a UTC instant and the offset in force at that instant.
TEST(OpenDataTime, LocalReadingsAroundTheChangesOfTheClocks) {
    const struct {
        DeviceTime local;
        const char* utc;
        int offset;
    } cases[] = {
        {{2025, 3, 30, 1, 30, 0}, "2025-03-30T00:30:00.000Z", 60},
        // Skipped hour: read with the offset before the change, so it lands after it.
        {{2025, 3, 30, 2, 30, 0}, "2025-03-30T01:30:00.000Z", 120},
        {{2025, 3, 30, 3, 30, 0}, "2025-03-30T01:30:00.000Z", 120},
        {{2025, 10, 26, 1, 30, 0}, "2025-10-25T23:30:00.000Z", 120},
        // Repeated hour: its first occurrence.
        {{2025, 10, 26, 2, 30, 0}, "2025-10-26T00:30:00.000Z", 120},
        {{2025, 10, 26, 3, 30, 0}, "2025-10-26T02:30:00.000Z", 60},
    };
    // Spring: 02:30 does not exist and is read at +1, giving 01:30Z, which falls after the change
    // and so reports +2, the same instant as 03:30. Autumn: the repeated 02:30 is read at +2,
    // giving 00:30Z.
    for (const auto& c : cases) {
        const Placement at = PlaceLocalTime(CentralEurope(), c.local);
        EXPECT_EQ(UtcText(at.utcSeconds * 1000), c.utc) << DeviceTimeText(c.local);
        EXPECT_EQ(at.offsetMinutes, c.offset) << DeviceTimeText(c.local);
    }
    // A fixed zone has no skipped hour: 02:30 at +1 is simply 01:30Z, and the offset stays 60.
    const Placement fixed = PlaceLocalTime(FixedOffsetZone(60), {2025, 3, 30, 2, 30, 0});
    EXPECT_EQ(UtcText(fixed.utcSeconds * 1000), "2025-03-30T01:30:00.000Z");
    EXPECT_EQ(fixed.offsetMinutes, 60);
}

// Builds 35040 records, one every 15 minutes of 2025; PlaceDocument must give each one the same
// instant and offset that PlaceLocalTime gives it alone.
TEST(OpenDataTime, DocumentPlacementAgreesWithTheZoneEveryQuarterHourOfAYear) {
    Document document;
    for (int64_t t = CivilSeconds({2025, 1, 1, 0, 0, 0}); t < CivilSeconds({2026, 1, 1, 0, 0, 0});
         t += 900) {
        Datum datum;
        datum.deviceTime = FromCivilSeconds(t);
        document.data.push_back(datum);
    }
    const CentralEurope zone;
    PlaceDocument(zone, document);
    for (const Datum& datum : document.data) {
        const Placement at = PlaceLocalTime(zone, datum.deviceTime);
        ASSERT_EQ(datum.utcMilliseconds, at.utcSeconds * 1000) << DeviceTimeText(datum.deviceTime);
        ASSERT_EQ(datum.timezoneOffsetMinutes, at.offsetMinutes);
        // The offset is the zone's at that moment, and the wall clock matches it outside
        // the skipped hour.
        ASSERT_EQ(at.offsetMinutes, zone.OffsetAtUtc(at.utcSeconds));
        // Wall time is the UTC instant plus its offset. Only for a skipped-hour time does it come
        // out one hour later: 02:30 becomes 01:30Z at +2, a wall time of 03:30.
        const int64_t wall = at.utcSeconds + at.offsetMinutes * 60;
        const int64_t device = CivilSeconds(datum.deviceTime);
        ASSERT_TRUE(wall == device || wall == device + 3600) << DeviceTimeText(datum.deviceTime);
    }
}

// A device time names a real moment exactly when the civil-day arithmetic gives it back
// unchanged: every day of every month over four centuries, leap rules included, and the
// fields just outside their ranges.
TEST(OpenDataTime, CalendarTimesAreTheOnesThatRoundTrip) {
    // Years 0 and 10000, month 0 and 13, and day 0 sit just outside the ranges. Impossible days
    // such as 30 February roll into March in the round trip, so the returned day or month differs.
    for (int year : {1, 4, 100, 1600, 1700, 1900, 1999, 2000, 2023, 2024, 2100, 9999, 0, 10000}) {
        for (int month = 0; month <= 13; ++month) {
            for (int day = 0; day <= 32; ++day) {
                const DeviceTime t{year, month, day, 12, 30, 0};
                const bool inRange = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1;
                const DeviceTime back = FromCivilSeconds(CivilSeconds(t));
                EXPECT_EQ(IsCalendarTime(t), inRange && back.day == day && back.month == month)
                    << year << "-" << month << "-" << day;
            }
        }
    }
    // Hour 24, minute 60, second 60 and hour -1 are refused even on a real leap day.
    for (const DeviceTime& t : {DeviceTime{2024, 2, 29, 24, 0, 0}, DeviceTime{2024, 2, 29, 23, 60, 0},
                                DeviceTime{2024, 2, 29, 23, 59, 60}, DeviceTime{2024, 2, 29, -1, 0, 0}}) {
        EXPECT_FALSE(IsCalendarTime(t));
    }
    EXPECT_TRUE(IsCalendarTime(DeviceTime{2024, 2, 29, 23, 59, 59}));
}

// An offset needs a sign unless it is "Z". Minutes may be omitted, two hour digits are required,
// minutes stay below 60, and +14:00 is the largest accepted. Any trailing text rejects the offset.
TEST(OpenDataTime, UtcOffsetTexts) {
    const struct {
        const char* text;
        std::optional<int> minutes;
    } cases[] = {{"+01:00", 60},         {"-05:30", -330},        {"+00:00", 0},
                 {"Z", 0},               {"+14:00", 840},         {"+02", 120},
                 {"+14:01", std::nullopt}, {"01:00", std::nullopt}, {"+1:00", std::nullopt},
                 {"+01:60", std::nullopt}, {"", std::nullopt},      {"+01:00x", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ParseUtcOffset(c.text), c.minutes) << c.text;
}

// There are six slots. Slots 1 to 3 become readings, 9 and 700 carrying low and high annotations.
// Slot 4, with value 0, gives nothing. The impossible date in slot 5 and the null slot 6 become
// problems keyed by slot number.
TEST(OpenDataMeter, EverySlotIsARecordAProblemOrEmpty) {
    Document document;
    vessilo::gm550::Reading normal{2025, 6, 1, 8, 30, 112, false, true, false};
    vessilo::gm550::Reading low{2025, 6, 1, 9, 0, 9};
    vessilo::gm550::Reading high{2025, 6, 1, 9, 5, 700};
    vessilo::gm550::Reading empty{2025, 6, 1, 9, 10, 0};
    vessilo::gm550::Reading damaged{2025, 13, 32, 25, 0, 140};
    AddMeterReading(1, &normal, document);
    AddMeterReading(2, &low, document);
    AddMeterReading(3, &high, document);
    AddMeterReading(4, &empty, document);
    AddMeterReading(5, &damaged, document);
    AddMeterReading(6, nullptr, document);
    ASSERT_EQ(document.data.size(), 3u);
    ASSERT_EQ(document.problems.size(), 2u);
    EXPECT_EQ(document.problems[0].record, 5);
    EXPECT_EQ(document.problems[1].record, 6);
    const std::string json = WriteJson(document);
    EXPECT_NE(json.find(R"("value":112,"units":"mg/dL","controlSolution":true,"deleted":false)"),
              std::string::npos) << json;
    EXPECT_NE(json.find(R"("value":9,"units":"mg/dL","annotations":[{"code":"bg/out-of-range","value":"low","threshold":10}])"),
              std::string::npos) << json;
    EXPECT_NE(json.find(R"("value":700,"units":"mg/dL","annotations":[{"code":"bg/out-of-range","value":"high","threshold":600}])"),
              std::string::npos) << json;
}

TEST(OpenDataJson, DeviceTextsAreEscaped) {
    Document document;
    document.source.deviceId = "id";
    Datum reading;
    reading.deviceTime = {2025, 1, 2, 3, 4, 6};
    reading.origin = {"history", 10};
    Smbg s;
    s.value = 99;
    s.tags = {"say \"hi\" \\ now", std::string("tab\tline\nbell\x07", 14), "caf\xc3\xa9"};
    reading.payload = s;
    document.data.push_back(reading);
    PumpSettings settings;
    settings.deviceSettings = {{"NAME\"X", "v\\1"}};
    settings.basalSchedules["Mo\"n"] = {{0, {85, 2}}};
    document.pumpSettings = settings;
    const std::string json = WriteJson(document);
    EXPECT_NE(json.find(R"("tags":["say \"hi\" \\ now","tab\tline\nbell\u0007","café"])"),
              std::string::npos) << json;
    EXPECT_NE(json.find(R"("deviceSettings":{"NAME\"X":"v\\1"})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("basalSchedules":{"Mo\"n":[{"start":0,"rate":0.85}]})"),
              std::string::npos) << json;
}

// Of ten CSV files, basal.csv is at index 3. A zero rate and a zero duration must be written as 0,
// not left blank.
TEST(OpenDataCsv, ZeroIsWrittenAndTextsAreQuoted) {
    Document document;
    Datum basal;
    basal.deviceTime = {2025, 1, 2, 3, 4, 5};
    basal.origin = {"history", 9};
    Basal b;
    b.rate = Decimal{0, 2};
    b.durationMs = 0;
    basal.payload = b;
    document.data.push_back(basal);
    Datum reading;
    reading.deviceTime = {2025, 1, 2, 3, 4, 6};
    reading.origin = {"history", 10};
    Smbg s;
    s.value = 99;
    s.tags = {"a \"quoted\", tag"};
    reading.payload = s;
    document.data.push_back(reading);
    const auto files = WriteCsvFiles(document);
    ASSERT_EQ(files.size(), 10u);
    EXPECT_EQ(files[3].first, "basal.csv");
    EXPECT_NE(files[3].second.find("\r\n2025-01-02T03:04:05,,,history,9,scheduled,0,,0,,\r\n"),
              std::string::npos) << files[3].second;
    // The tag holds a comma and quotes, so it is quoted whole with each inner quote doubled; the
    // reading's row is in the file at index 0.
    EXPECT_NE(files[0].second.find(",\"a \"\"quoted\"\", tag\"\r\n"), std::string::npos)
        << files[0].second;
}

}  // namespace
