// Device texts that a spreadsheet would run as a formula reach the CSV files as plain text
// (an apostrophe inside quotes); numbers and the JSON keep their text.

#include <gtest/gtest.h>

#include <string>

#include "core/open_data/csv_writer.h"
#include "core/open_data/json_writer.h"

namespace {

using namespace vessilo::open_data;

// The CSV files of one reading tagged `text`, one setting of value `text` and one basal
// program named `text` with one entry of `rate`.
Document WithText(const std::string& text, Decimal rate = Decimal{8, 1}) {
    Document document;
    Datum datum;
    datum.deviceTime = {2025, 6, 2, 7, 30, 0};
    datum.origin = {"history", 1};
    Smbg reading;
    reading.value = 120;
    reading.tags = {text, "Post"};
    datum.payload = reading;
    document.data.push_back(datum);
    PumpSettings settings;
    settings.deviceTime = datum.deviceTime;
    settings.deviceSettings = {{"NAME", text}};
    settings.basalSchedules[text] = {ScheduleEntry{0, rate}};
    document.pumpSettings = settings;
    return document;
}

std::string File(const Document& document, const std::string& name) {
    for (const auto& [file, text] : WriteCsvFiles(document)) {
        if (file == name) return text;
    }
    return "missing " + name;
}

TEST(CsvFormulas, TextsThatRunAreNeutralisedNumbersAreNot) {
    struct Case {
        std::string text, tags, alone;  // the text; its glucose tags cell; its cell alone
    };
    const Case cases[] = {
        {"=cmd|' /C calc'!A0", "\"'=cmd|' /C calc'!A0;Post\"", "\"'=cmd|' /C calc'!A0\""},
        {"+SUM(1,2)", "\"'+SUM(1,2);Post\"", "\"'+SUM(1,2)\""},
        {"-2+3", "\"'-2+3;Post\"", "\"'-2+3\""},
        {"@SUM(A1)", "\"'@SUM(A1);Post\"", "\"'@SUM(A1)\""},
        {"=1+2", "\"'=1+2;Post\"", "\"'=1+2\""},
        {"\tx", "\"'\tx;Post\"", "\"'\tx\""},
        {"\rx", "\"'\rx;Post\"", "\"'\rx\""},
        {"=\"a\"", "\"'=\"\"a\"\";Post\"", "\"'=\"\"a\"\"\""},
        {"-", "\"'-;Post\"", "\"'-\""},
        // Numbers as text and texts that only contain a sign stay as they are.
        {"-30", "-30;Post", "-30"},
        {"+5", "+5;Post", "+5"},
        {"-0.5", "-0.5;Post", "-0.5"},
        {"a=b", "a=b;Post", "a=b"},
        {"Pre meal", "Pre meal;Post", "Pre meal"},
    };
    for (const Case& c : cases) {
        const Document document = WithText(c.text);
        EXPECT_NE(File(document, "glucose.csv").find("," + c.tags + "\r\n"), std::string::npos)
            << c.text << "\n" << File(document, "glucose.csv");
        EXPECT_NE(File(document, "settings.csv").find("NAME," + c.alone + "\r\n"), std::string::npos)
            << c.text;
        EXPECT_NE(File(document, "schedules.csv").find("\r\n" + c.alone + ",basal,00:00,0.8,U/h\r\n"),
                  std::string::npos)
            << c.text;
    }
}

// A negative number in a schedule is a number, and the JSON keeps every text as it is.
TEST(CsvFormulas, NumbersAndTheJsonKeepTheirText) {
    const Document document = WithText("=1+2", Decimal{-5, 1});
    EXPECT_NE(File(document, "schedules.csv").find(",basal,00:00,-0.5,U/h\r\n"), std::string::npos);
    const std::string json = WriteJson(document);
    EXPECT_NE(json.find("\"tags\":[\"=1+2\",\"Post\"]"), std::string::npos) << json;
    EXPECT_EQ(json.find("'=1+2"), std::string::npos);
}

}  // namespace
