/*
 * Checks how a decoded reading becomes a record line, which readings may become records at all,
 * and how the meter header and names are filled. ReadingRecord builds the record and Line renders
 * it as sixteen pipe-separated fields. The tests find fields by name through the shared field-name
 * line instead of fixed positions. IsRecordable is checked apart from line building. MeterHeader
 * is checked against a small template to show which placeholders it fills and which it leaves for
 * the run.
 */
#include "core/importers/gm550/gm550_records.h"

#include <gtest/gtest.h>

#include "core/records/import_record.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"

namespace vessilo {
namespace gm550 {
namespace {

// The record as a line of the transfer block.
std::string Line(const Reading& reading, int number) {
    return ReadingRecord(reading, number).Line();
}

// A normal reading at a fixed moment with no marks, so that only the glucose value changes between
// cases.
Reading At(int glucose) {
    return {2011, 5, 15, 14, 30, glucose, false, false, false};
}

TEST(Gm550Records, ExampleReading) {
    // The number is padded to three digits, the date is written day, month, year and the time as
    // hours and minutes. Glucose 95 becomes 095, and the unit field is lower-case mg/dl.
    EXPECT_EQ(Line(At(95), 0), "000|15052011|1430|095|||1|||||PLASMA|||mg/dl|");
    EXPECT_EQ(Line(At(95), 7).substr(0, 4), "007|");
    // Numbers wider than three digits are kept whole, not cut to three.
    EXPECT_EQ(Line(At(95), 1234).substr(0, 5), "1234|");
}

// Values below 10 are written as 009 with LO, and values above 600 as 601 with HI, while 10 and
// 600 pass unchanged. In every case the marks come first in the order DEL, CTRL, TEMPERATURE, then
// HI or LO, and PLASMA ends the flags.
TEST(Gm550Records, RangeLimitsAndMarks) {
    struct Case {
        Reading reading;
        const char* data1;
        const char* comment;
        const char* flags;
    } cases[] = {
        {At(5), "009", "LO", "LO^PLASMA"},
        {At(1), "009", "LO", "LO^PLASMA"},
        {At(9), "009", "LO", "LO^PLASMA"},
        {At(10), "010", "", "PLASMA"},
        {At(600), "600", "", "PLASMA"},
        {At(601), "601", "HI", "HI^PLASMA"},
        {At(700), "601", "HI", "HI^PLASMA"},
        {At(1023), "601", "HI", "HI^PLASMA"},
        {{2011, 5, 15, 14, 30, 95, false, true, false}, "095", "", "CTRL^PLASMA"},
        {{2011, 5, 15, 14, 30, 95, true, false, false}, "095", "", "DEL^PLASMA"},
        {{2011, 5, 15, 14, 30, 95, false, false, true}, "095", "", "TEMPERATURE^PLASMA"},
        {{2011, 5, 15, 14, 30, 700, true, true, true},
         "601",
         "HI",
         "DEL^CTRL^TEMPERATURE^HI^PLASMA"},
        {{2011, 5, 15, 14, 30, 3, false, true, false}, "009", "LO", "CTRL^LO^PLASMA"},
    };
    const int data1 = FieldPosition(kFieldNameLine, "DATA1", "|");
    const int comment = FieldPosition(kFieldNameLine, "COMMENT", "|");
    const int flags = FieldPosition(kFieldNameLine, "FLAGS", "|");
    for (const Case& c : cases) {
        const std::string line = Line(c.reading, 0);
        SCOPED_TRACE(line);
        EXPECT_EQ(Field(line, data1, "|"), c.data1);
        EXPECT_EQ(Field(line, comment, "|"), c.comment);
        EXPECT_EQ(Field(line, flags, "|"), c.flags);
        // Fifteen separators mean sixteen fields, whatever marks or limits apply.
        EXPECT_EQ(Count(line, "|"), 15);
    }
}

// Glucose 0 stands for an empty slot. The date checks cover leap years (29 February passes in 2012
// and fails in 2011), the day count of each month, and the hour and minute ranges.
TEST(Gm550Records, WhichReadingsBecomeRecords) {
    struct Case {
        Reading reading;
        bool recordable;
    } cases[] = {
        {At(95), true},
        {At(0), false},  // empty memory slot
        {{2012, 2, 29, 0, 0, 95}, true},
        {{2011, 2, 29, 0, 0, 95}, false},
        {{2011, 4, 31, 0, 0, 95}, false},
        {{2011, 12, 31, 23, 59, 95}, true},
        {{2011, 13, 1, 0, 0, 95}, false},
        {{2011, 1, 32, 0, 0, 95}, false},
        {{2011, 1, 1, 24, 0, 95}, false},
        {{2011, 1, 1, 0, 60, 95}, false},
        {{2099, 1, 1, 0, 0, 95}, true},  // past the 32-bit date value, still a real date
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRecordable(c.reading), c.recordable)
            << c.reading.year << "-" << c.reading.month << "-" << c.reading.day << " "
            << c.reading.hour << ":" << c.reading.minute << " " << c.reading.glucose;
    // The 2099 reading is written day first, so 2 January 2099 gives 02012099.
    EXPECT_EQ(Field(Line({2099, 1, 2, 3, 4, 95}, 0), 2, "|"), "02012099");
}

TEST(Gm550Records, HeaderAndNames) {
    const std::string headerTemplate =
        "TRANSFER OK|TIMEOFIMPORT=[TIMEOFIMPORT]^METERNAME=[METERNAME]^METERTYPE=[METERTYPE]"
        "^METERID=[METERID]^RECORDS=[RECORDS]^METER_DATETIME=[METER_DATETIME]"
        "^METER_TIMEDIFFTOPC=[METER_TIMEDIFFTOPC]^USERS=[USERS]^COM=[COM]"
        "^CONTAINEDDATA=[CONTAINEDDATA]\rBEGIN DATA";
    // Device 148, an empty serial number, 12 records and port COM3 are given. METERID is left
    // empty and the two meter-clock keys become n/a. TIMEOFIMPORT, USERS and CONTAINEDDATA keep
    // their placeholders for the run to fill.
    const std::string header = MeterHeader(headerTemplate, 148, "", 12, "COM3");
    EXPECT_EQ(header,
              "TRANSFER OK|TIMEOFIMPORT=[TIMEOFIMPORT]^METERNAME=nuvaro Kesta^METERTYPE=148"
              "^METERID=^RECORDS=12^METER_DATETIME=n/a^METER_TIMEDIFFTOPC=n/a^USERS=[USERS]"
              "^COM=COM3^CONTAINEDDATA=[CONTAINEDDATA]\rBEGIN DATA");
    EXPECT_EQ(MeterName(123), "GM550");
    EXPECT_EQ(MeterName(124), "ClickStar GM550");
    EXPECT_EQ(MeterName(125), "Kesta");
    // A device number without a name of its own gives an empty name.
    EXPECT_EQ(MeterName(157), "");
}

}  // namespace
}  // namespace gm550
}  // namespace vessilo
