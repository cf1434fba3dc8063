// The host import file's text: sections, line templates, counts, date ranges and trailers.

#include "core/host_import/host_import_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/format/date.h"
#include "tests/equipment/recording_frame/recording_frame.h"

namespace vessilo {
namespace {

// The field name line of a transfer block: sixteen names joined by "|", in the order Rec fills its
// fields, so a record's Nth field is read under the Nth name.
const char* const kFieldNames =
    "NO|DATE|TIME|DATA1|DATA2|DATA3|DATATYPE|EVENT|EVENTS|DESC|COMMENT|FLAGS|USER|TEMP|UNIT|"
    "PARSEINFO";

// A controller transfer's header, whose NAME=value items follow "TRANSFER OK|" split by "^". Only
// an item's first "=" ends its name, so COM keeps SOURCE=E:\w.hxf as its value. None of the empty
// items reaches the settings section.
const char* const kHistoryHeader =
    "TRANSFER OK|TIMEOFIMPORT=050120111405^METERNAME=nuvaro Vessilo^METERTYPE=157"
    "^METERID=ZEV-1^RECORDS=12^METER_DATETIME=n/a^METER_TIMEDIFFTOPC=n/a^USERS=^NBG=^NBP="
    "^NIG=^NBU=^NSP=^NMED=^NIPB=^NIPBSL=^NKETONES=^NSTEPS=^NWEIGHT=^NCONFIG="
    "^COM=SOURCE=E:\\w.hxf^CONTAINEDDATA=GLUCOSE^METERBGUNIT=^SWVERSION=^EEVERSION=";

// A record from "NAME=value;NAME=value" (the first "=" of an item ends the name).
std::string Rec(const std::string& values) {
    static const char* const kNames[] = {
        "NO",     "DATE", "TIME",    "DATA1", "DATA2", "DATA3", "DATATYPE", "EVENT",
        "EVENTS", "DESC", "COMMENT", "FLAGS", "USER",  "TEMP",  "UNIT",     "PARSEINFO"};
    // Every record gets all sixteen fields, so a Rec line always has fifteen "|", and fields the
    // values do not name stay empty.
    std::vector<std::string> fields(16);
    fields[0] = "000";
    size_t start = 0;
    while (start < values.size()) {
        size_t end = values.find(';', start);
        if (end == std::string::npos) end = values.size();
        const std::string item = values.substr(start, end - start);
        // Only the first "=" splits name from value, so PARSEINFO=data1=CARBS#data2=BU keeps
        // data1=CARBS#data2=BU. A value cannot hold ";", since that ends the item.
        const size_t eq = item.find('=');
        for (int k = 0; k < 16; ++k) {
            if (item.substr(0, eq) == kNames[k]) fields[k] = item.substr(eq + 1);
        }
        start = end + 1;
    }
    std::string record;
    for (int k = 0; k < 16; ++k) record += (k > 0 ? "|" : "") + fields[k];
    return record;
}

// A transfer block as the transfer run stores it.
std::string Block(const std::string& header, const std::vector<std::string>& records) {
    // The format line ends in CRLF and every later line in a lone CR. Each record is followed by
    // CR, so an empty string gives an empty line, and END DATA or BEGIN DATA can be passed in as
    // records.
    std::string block = "HELVOR IMPORT FORMAT\r\n" + header + "\rBEGIN DATA\r" + kFieldNames + "\r";
    for (const std::string& record : records) block += record + "\r";
    return block;
}

// A header with only the values a test cares about.
std::string Header(const std::string& values) {
    // Only the given items exist, so Header("") names nothing: no identification lines and no
    // settings section.
    return "TRANSFER OK|" + values;
}

// A section's From is never later than this day, 10012011, whatever dates its records carry.
const DateValue kExportMoment = MakeDate(2011, 1, 10, 14, 5, 9);

// A refused build fails the test and returns an empty text, because refusal leaves the output text
// as it was.
std::string Build(const std::string& block, const std::string& users = "") {
    std::string text;
    EXPECT_TRUE(BuildHostImportText(block, users, kExportMoment, text));
    return text;
}

// Thirteen lines go in and ten lines come out. The glucose of 0, the DATATYPE 139 record, the
// configuration item described EMPTY and the empty last line leave nothing, while RECORDS=12 is
// copied from the header.
TEST(HostImportText, WholeFileOfAControllerTransfer) {
    const std::string block =
        Block(kHistoryHeader,
              {
                  Rec("DATE=05012011;TIME=1230;DATA1=95;DATATYPE=1;EVENT=0;COMMENT=^hello^;FLAGS="
                      "PLASMA^CTRL"),
                  Rec("DATE=07012011;TIME=0800;DATA1=120;DATATYPE=1;EVENT=^5^;COMMENT=Manual^;"
                      "FLAGS=SKIP;UNIT=MG/DL"),
                  Rec("DATE=06012011;TIME=1200;DATA1=60.0;DATA2=5.0;DATATYPE=3;EVENT=0;UNIT=CARBS;"
                      "PARSEINFO=data1=CARBS#data2=BU"),
                  Rec("DATE=05012011;TIME=120530;DATA1=2.50;DATA3=90;DATATYPE=14;FLAGS=EXTENDED_"
                      "BOLUS;UNIT=IU"),
                  Rec("DATE=05012011;TIME=080000;DATA1=0.80;DATA2=150;DATA3=5400;DATATYPE=15;DESC="
                      "60.00;COMMENT=DOWNLOAD;FLAGS=PERCENTTEMP;TEMP=150;UNIT=IU"),
                  Rec("DATE=06012011;TIME=090000;DATA1=0;DATATYPE=15;EVENT=139;COMMENT=SUSPEND;"
                      "FLAGS=SUSPEND;UNIT=IU"),
                  Rec("DATE=05012011;TIME=110000;DATA1=1000;DATA2=4;DATA3=014;DATATYPE=999;COMMENT="
                      "Empty reservoir"),
                  Rec("DATE=04012011;TIME=100000;DATA1=138;DATA2=4;DATATYPE=999;COMMENT=RESUME;"
                      "FLAGS=RESUME"),
                  Rec("DATE=05012011;TIME=1015;DATA1=30.00;DATATYPE=139"),
                  Rec("DATA1=80;DATATYPE=2000;DESC=bg_goal_low"),
                  Rec("DATATYPE=2000;DESC=EMPTY"),
                  Rec("DATE=05012011;TIME=1300;DATA1=0;DATATYPE=1;UNIT=MG/DL"),
                  "",
              });
    // TIMEOFIMPORT=050120111405 splits into the date 05012011 and the time 1405, and these five
    // lines close every section.
    const std::string ident =
        "Import Type=157\r\nImport ID=ZEV-1\r\nImport From=nuvaro Vessilo\r\n"
        "Date of Import=05012011\r\nTime of Import=1405\r\n";
    // Sections after [GLUCOSE] are preceded by an empty line, and trailing empty columns are left
    // off. Carets around ^hello^, ^5^ and Manual^ are gone, and PLASMA puts P before the value.
    // PARSEINFO sends data1 to CARBO. IP and EVENTS keep six-digit times, and the event takes
    // ZEV-1 as its serial. The configuration section ends with Entries alone and an upper-cased
    // DESC.
    const std::string expected =
        "[GLUCOSE]\r\n"
        "0=DDMMYYYY|HHMM|BG|EVENT|EVENT_DESC|COMMENT|CONTROL|SKIP|FLAGS\r\n"
        "1=05012011|1230|P95|||hello|1|1\r\n"
        "2=07012011|0800|120|5||Manual|3|1\r\n"
        "Entries=2\r\nFrom=05012011\r\nUntil=07012011\r\n" +
        ident +
        "\r\n[INTAKES]\r\n"
        "0=DDMMYYYY|HHMM|BU|CARBO|FAT|PROTEIN|WATER|CHOL|FIBRES|KCAL|DESC|EVENT|EVENT_DESC|"
        "COMMENT|SKIP\r\n"
        "1=06012011|1200|5.0|60.0||||||||0\r\n"
        "Entries=1\r\nFrom=06012011\r\nUntil=06012011\r\n" +
        ident +
        "\r\n[IP]\r\n"
        "0=DDMMYYYY|HHMM|TYPE|RATE|PROFILE|ADD|DESC|EVENT|SEVENT|COMMENT|SKIP\r\n"
        "1=05012011|120530|4|2.50||90\r\n"
        "2=05012011|080000|1|0.80||150|60.00|||DOWNLOAD\r\n"
        "3=06012011|090000|1|0||||139||SUSPEND\r\n"
        "Entries=3\r\nFrom=05012011\r\nUntil=06012011\r\n" +
        ident +
        "\r\n[EVENTS]\r\n"
        "0=DDMMYYYY|HHMM|EVENT|TYPEOFEVENT|DEVICESEERIALID|IMPORTID|COMMENT|SKIP\r\n"
        "1=05012011|110000|1000|4|ZEV-1||Empty reservoir\r\n"
        "2=04012011|100000|138|4|ZEV-1||RESUME\r\n"
        "Entries=2\r\nFrom=04012011\r\nUntil=05012011\r\n" +
        ident +
        "\r\n[PUMP CONFIGURATION]\r\n"
        "NO=DATATYPE|DESC|DATA1|DATA2|DATA3\r\n"
        "1=2000|BG_GOAL_LOW|80\r\n"
        "Entries=1\r\n" +
        ident +
        "\r\n[METERSETTINGS]\r\n"
        "METERNAME=nuvaro Vessilo\r\nMETERID=ZEV-1\r\nRECORDS=12\r\nCOM=SOURCE=E:\\w.hxf\r\n"
        "METER_TIMEDIFFTOPC=n/a\r\n";
    EXPECT_EQ(Build(block), expected);
}

// One record, the section it should land in and the first line it should make there; an empty
// section means no Entries line may appear anywhere.
struct LineCase {
    const char* name;
    std::string record;
    std::string section;  // "" when the record lands in no section
    std::string line;
};

// A record of 0 drops glucose, insulin and events, a negative one drops a basal, and a basal with
// no rate stays. CGM puts C before the value, 72500 as weight shows as 72.5 with no time column,
// and a seven-field record reads its missing fields as empty.
TEST(HostImportText, RecordLinesOfEverySection) {
    const std::vector<LineCase> cases = {
        {"glucose from the gluc column only", Rec("DATE=05012011;TIME=0800;DATATYPE=16"), "", ""},
        {"sensor glucose", Rec("DATE=05012011;TIME=0800;DATA1=140;DATATYPE=16;FLAGS=CGM"),
         "[GLUCOSE]", "1=05012011|0800|C140"},
        {"deleted glucose", Rec("DATE=05012011;TIME=0800;DATA1=140;DATATYPE=1;FLAGS=DEL"),
         "[GLUCOSE]", "1=05012011|0800|140||||2|1"},
        {"insulin with type 0",
         Rec("DATE=05012011;TIME=0800;DATA1=4;DATA2=2;DATA3=0;DATATYPE=2;EVENT=0;DESC=0;COMMENT="
             "note;FLAGS=DEL"),
         "[INSULIN]", "1=05012011|0800|4|2|||||note|1"},
        {"insulin without dose", Rec("DATE=05012011;TIME=0800;DATA1=0;DATATYPE=2"), "", ""},
        {"intake without mapping",
         Rec("DATE=05012011;TIME=0800;DATA1=2;DATA2=24;DATATYPE=3;DESC=apple"), "[INTAKES]",
         "1=05012011|0800|2|24|||||||apple"},
        {"intake mapping several nutrients",
         Rec("DATE=05012011;TIME=0800;DATA1=10^20;DATA2=300;DATATYPE=3;PARSEINFO=data1=fat^Protein#"
             "DATA2=kcal"),
         "[INTAKES]", "1=05012011|0800|||10|20||||300"},
        {"intake without data", Rec("DATE=05012011;TIME=0800;DATATYPE=3"), "", ""},
        {"exercise", Rec("DATE=05012011;TIME=0800;DATA1=45;DATATYPE=4;EVENT=7;DESC=run"),
         "[EXERCISE]", "1=05012011|0800|45|run|7"},
        {"ketones", Rec("DATE=05012011;TIME=0800;DATA1=27;DATATYPE=10"), "[LAB]",
         "1=05012011|0800|||||||||1.5"},
        {"ketones, half to the even neighbour",
         Rec("DATE=05012011;TIME=0800;DATA1=26.5;DATATYPE=10"), "[LAB]",
         "1=05012011|0800|||||||||1.4"},
        {"blood pressure", Rec("DATE=05012011;TIME=0800;DATA1=120;DATA2=80;DATA3=0;DATATYPE=5"),
         "[PRESSURE]", "1=05012011|0800|120|80"},
        {"weight", Rec("DATE=05012011;TIME=0800;DATA1=72500;DATA2=18;DATATYPE=17"), "[WEIGHT]",
         "1=05012011|72.5|18"},
        {"scroll bolus",
         Rec("DATE=05012011;TIME=080000;DATA1=1.00;DATA3=5;DATATYPE=14;FLAGS=SCROLL_BOLUS"), "[IP]",
         "1=05012011|080000|3|1.00||5"},
        {"standard bolus",
         Rec("DATE=05012011;TIME=080000;DATA1=1.00;DATATYPE=14;FLAGS=STANDARD_BOLUS"), "[IP]",
         "1=05012011|080000|2|1.00"},
        {"basal without rate", Rec("DATE=05012011;TIME=080000;DATATYPE=15"), "[IP]",
         "1=05012011|080000|1"},
        {"negative basal", Rec("DATE=05012011;TIME=080000;DATA1=-1;DATATYPE=15"), "", ""},
        {"event without number", Rec("DATE=05012011;TIME=080000;DATA1=0;DATA2=4;DATATYPE=999"), "",
         ""},
        {"temporary basal end", Rec("DATE=05012011;TIME=0800;DATA1=30.00;DATATYPE=139"), "", ""},
        {"unknown datatype", Rec("DATE=05012011;TIME=0800;DATA1=30;DATATYPE=7"), "", ""},
        {"no datatype", Rec("DATE=05012011;TIME=0800;DATA1=30"), "", ""},
        {"short record", "000|05012011|0800|88|||1", "[GLUCOSE]", "1=05012011|0800|88"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            Build(Block(Header("METERTYPE=157^METER_TIMEDIFFTOPC=n/a"), {c.record}));
        if (c.section.empty()) {
            EXPECT_EQ(text.find("Entries="), std::string::npos) << text;
            continue;
        }
        const size_t at = text.find(c.section + "\r\n");
        ASSERT_NE(at, std::string::npos) << text;
        // The first CRLF after the section name ends the section line, and the next one ends the
        // 0= template. The first numbered line starts two characters beyond that.
        const size_t lineStart = text.find("\r\n", text.find("\r\n", at) + 2) + 2;
        EXPECT_EQ(text.substr(lineStart, text.find("\r\n", lineStart) - lineStart), c.line);
    }
}

// INTAKES is the only section and still starts with an empty line, so the blank goes with every
// category after glucose rather than with position. With no METER_TIMEDIFFTOPC the alarm is still
// written with an empty difference, giving "PC: min." and an empty last column.
TEST(HostImportText, SectionsOfLaterCategoriesStartWithAnEmptyLine) {
    const std::string text =
        Build(Block(Header(""), {Rec("DATE=05012011;TIME=1200;DATA1=24;DATA2=2;DATATYPE=3")}));
    EXPECT_EQ(text.rfind("\r\n[INTAKES]\r\n", 0), 0u) << text;
    // No header values: no identification lines and no settings section.
    EXPECT_EQ(text.substr(text.find("Entries=")),
              "Entries=1\r\nFrom=05012011\r\nUntil=05012011\r\n\r\n[ALARM]\r\n0=Please check "
              "meter date time settings !\\Time difference to PC: min.|1000|");
}

// Exercise records (DATATYPE 4) dated 03, 04 and 05 Jan alternate with glucose records. Each
// section numbers from 1 and counts only its own lines, whatever the NO field says.
TEST(HostImportText, SectionsCountAndNumberTheirOwnRecords) {
    std::vector<std::string> records;
    for (int k = 0; k < 3; ++k) {
        records.push_back("00" + std::to_string(k) + "|0" + std::to_string(k + 3) +
                          "012011|0800|30|||4|||||||||");
        records.push_back("10" + std::to_string(k) + "|05012011|0800|100|||1|||||||||");
    }
    const std::string text = Build(Block(Header("METER_TIMEDIFFTOPC=N/A"), records));
    EXPECT_NE(text.find("1=03012011|0800|30\r\n2=04012011|0800|30\r\n3=05012011|0800|30\r\n"
                        "Entries=3\r\nFrom=03012011\r\nUntil=05012011\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("3=05012011|0800|100\r\nEntries=3\r\n"), std::string::npos);
}

// Both valid dates fall after the export day, so From stays 10012011 and Until is 12012011.
// 31022011 is no date and moves neither end, yet its record counts in Entries=2.
TEST(HostImportText, DateRangeStartsFromTheExportMoment) {
    // Records after the export day: the earliest date stays the export day.
    const std::string text =
        Build(Block(Header(""), {Rec("DATE=12012011;TIME=0800;DATA1=100;DATATYPE=1"),
                                 Rec("DATE=31022011;TIME=0800;DATA1=100;DATATYPE=1")}));
    EXPECT_NE(text.find("Entries=2\r\nFrom=10012011\r\nUntil=12012011\r\n"), std::string::npos)
        << text;
}

// With a difference of 75, the alarm carries 75 inside its message and again as its last column.
// METERSETTINGS uses an order of its own, putting COM before METER_DATETIME though the header has
// it last.
TEST(HostImportText, TimeDifferenceNoticeAndSettings) {
    const std::string text = Build(
        Block(Header("METERNAME=GM550^METERID=A1^METER_DATETIME=050120111405^METER_TIMEDIFFTOPC=75"
                     "^COM=COM3^METERBGUNIT=mg/dl"),
              {}));
    EXPECT_EQ(text,
              "\r\n[ALARM]\r\n0=Please check meter date time settings !\\Time difference to "
              "PC:75 min.|1000|75\r\n[METERSETTINGS]\r\nMETERNAME=GM550\r\nMETERID=A1\r\n"
              "COM=COM3\r\nMETER_DATETIME=050120111405\r\nMETER_TIMEDIFFTOPC=75\r\n"
              "METERBGUNIT=mg/dl\r\n");
}

// The users text is a run of bracketed values. USER= 2 matches [2] once trimmed, [] admits records
// without a USER, and an empty filter admits all.
TEST(HostImportText, SelectedUsersFilterRecords) {
    const std::vector<std::string> records = {
        Rec("DATE=05012011;TIME=0800;DATA1=100;DATATYPE=1;USER=1"),
        Rec("DATE=05012011;TIME=0900;DATA1=110;DATATYPE=1;USER= 2 "),
        Rec("DATE=05012011;TIME=1000;DATA1=120;DATATYPE=1"),
    };
    struct Case {
        const char* filter;
        std::string lines;
    };
    const std::vector<Case> cases = {
        {"", "1=05012011|0800|100\r\n2=05012011|0900|110\r\n3=05012011|1000|120\r\nEntries=3"},
        {"[2]", "1=05012011|0900|110\r\nEntries=1"},
        {"[1][]", "1=05012011|0800|100\r\n2=05012011|1000|120\r\nEntries=2"},
    };
    for (const Case& c : cases) {
        const std::string text = Build(Block(Header("METER_TIMEDIFFTOPC=n/a"), records), c.filter);
        EXPECT_NE(text.find("FLAGS\r\n" + c.lines + "\r\n"), std::string::npos) << c.filter << "\n"
                                                                                << text;
    }
    // User 3 matches no record, so there is no record section, yet METERSETTINGS still starts with
    // an empty line.
    EXPECT_EQ(Build(Block(Header("METER_TIMEDIFFTOPC=n/a"), records), "[3]"),
              "\r\n[METERSETTINGS]\r\nMETER_TIMEDIFFTOPC=n/a\r\n");
}

// No text, an answer other than TRANSFER OK, or a transfer without the format line each return
// false and leave the output text as it was.
TEST(HostImportText, RefusesWhatIsNotATransferBlock) {
    std::string text = "untouched";
    EXPECT_FALSE(BuildHostImportText("", "", kExportMoment, text));
    EXPECT_FALSE(BuildHostImportText("ERROR|NOT FOUND", "", kExportMoment, text));
    EXPECT_FALSE(
        BuildHostImportText("TRANSFER OK|RECORDS=1\rBEGIN DATA\r", "", kExportMoment, text));
    EXPECT_EQ(text, "untouched");
    // The format line without data: only what the header gives.
    EXPECT_TRUE(
        BuildHostImportText("HELVOR IMPORT FORMAT\r\nTRANSFER OK|RECORDS=0^"
                            "METER_TIMEDIFFTOPC=n/a\r",
                            "", kExportMoment, text));
    // A format line and a header without BEGIN DATA are accepted, giving only the settings the
    // header holds.
    EXPECT_EQ(text, "\r\n[METERSETTINGS]\r\nRECORDS=0\r\nMETER_TIMEDIFFTOPC=n/a\r\n");
}

// END DATA stops reading, so the 0900 record is skipped. After BEGIN DATA the next line names the
// fields anew, so 1|130|06012011 means DATATYPE 1, DATA1 130 and DATE 06012011, with no time.
TEST(HostImportText, RecordsAfterEndDataAreSkippedUntilTheNextBeginData) {
    std::string block = Block(Header("METER_TIMEDIFFTOPC=n/a"),
                              {Rec("DATE=05012011;TIME=0800;DATA1=100;DATATYPE=1"), "END DATA",
                               Rec("DATE=05012011;TIME=0900;DATA1=110;DATATYPE=1"), "BEGIN DATA",
                               "DATATYPE|DATA1|DATE", "1|130|06012011"});
    const std::string text = Build(block);
    EXPECT_NE(text.find("1=05012011|0800|100\r\n2=06012011||130\r\nEntries=2\r\n"),
              std::string::npos)
        << text;
}

TEST(HostImportText, ReportsProgressEveryTenthLine) {
    test::RecordingFrame frame;
    std::vector<std::string> records(21, Rec("DATE=05012011;TIME=0800;DATA1=100;DATATYPE=1"));
    std::string text;
    // 4 lines before the records: 25 lines
    EXPECT_TRUE(BuildHostImportText(Block(Header(""), records), "", kExportMoment, text, &frame));
    const std::vector<std::pair<int, int>> expected = {{0, 25}, {10, 0}, {20, 0}};
    EXPECT_EQ(frame.Shown(), expected);
}

}  // namespace
}  // namespace vessilo
