// The lines before the days (factory data, user settings, profiles), alarm lines and the
// header text.

#include <gtest/gtest.h>

#include "tests/equipment/hxf_builder/demo_file.h"
#include "tests/history_parser/vessilo_api.h"

namespace vessilo_test {
namespace {

using hxf::HxfFile;

// Builds the 48 tab-led entries of one profile line, each holding value, in the form the expected
// profile lines use.
std::string Entries(int32_t value) {
    std::string text;
    for (int i = 0; i < 48; ++i) text += "\t" + std::to_string(value);
    return text;
}

TEST(SequenceStart, FactoryDataSettingsAndProfiles) {
    HxfFile file;
    file.basalNames = {"Work", "", "Night"};  // program 1 unnamed, 3 to 6 have no name at all
    file.activeBasal = 2;
    file.SetSetting(30, 1, 7);  // LANGUAGE
    // The check on settings[1] below expects BG_GOAL_LOW as 65535, the unsigned reading of this
    // 16-bit value.
    file.SetSetting(85, 2, 0xFFFF);
    // Each profile's value is set to its log id and each entry to the negated id, so each expected
    // line shows which profile it came from.
    for (hxf::ProfileSpec& p : file.profiles) {
        p.value = p.logId;
        for (int32_t& e : p.entries) e = -p.logId;
    }
    const Reading reading = ReadAll(file);
    // ASSERT rather than EXPECT, because the indexes up to 27 used below would otherwise read past
    // the end.
    ASSERT_GE(reading.lines.size(), 28u);
    EXPECT_EQ(reading.lines[0], "Factory Data\tSN 4711-0815, built 2025-11-03\n");
    const std::vector<std::string> settings = LinesStartingWith(reading, "User Setting\t");
    const char* names[] = {
        "BG_MIN",       "BG_GOAL_LOW",  "BG_GOAL_UP",  "INSULIN_DURATION", "BOL_CALCS_REVERSE",
        "BOL_CALCS",    "LOW_VOL",      "BG_REMINDER", "EXPIRE_ALERT",     "AUTO_OFF",
        "BOL_REMINDER", "REMDR_ALERT",  "CONF_ALERT",  "BG_DISPLAY",       "BASAL_MAX",
        "BOLUS_MAX",    "EXT_BOL_TYPE", "BG_SOUND",    "BOLUS_INCR",       "TEMP_BAS_TYPE",
        "LANGUAGE"};
    ASSERT_EQ(settings.size(), 21u);
    for (size_t i = 0; i < settings.size(); ++i) {
        EXPECT_EQ(Fields(settings[i])[1], names[i]);
        EXPECT_EQ(settings[i], reading.lines[1 + i]);
    }
    EXPECT_EQ(settings[0], "User Setting\tBG_MIN\t70\n");
    EXPECT_EQ(settings[1], "User Setting\tBG_GOAL_LOW\t65535\n");
    // A language value outside the known names is shown as Unknown with its number.
    EXPECT_EQ(settings[20], "User Setting\tLANGUAGE\tUnknown (7)\n");

    // The unnamed program with id 16 gives no line. Night, at index 2, which activeBasal names,
    // carries an E in the field that Work's line leaves empty.
    const std::vector<std::string> expected = {
        "Profile\tICRatio\t11" + Entries(-11) + "\n",
        "Profile\tCorrection\t12" + Entries(-12) + "\n",
        "Profile\tTarget BG\t13" + Entries(-13) + "\n",
        "Profile\tBGThresh\t14" + Entries(-14) + "\n",
        "Basal Profile\tWork\t15\t" + Entries(-15) + "\n",
        "Basal Profile\tNight\t17\tE" + Entries(-17) + "\n",
    };
    EXPECT_EQ(std::vector<std::string>(reading.lines.begin() + 22, reading.lines.begin() + 28),
              expected);
}

TEST(SequenceStart, LanguagesAndShortImages) {
    const char* languages[] = {"English", "French", "German", "Spanish", "Italian"};
    // Language values 0 to 4 map to these names in order.
    for (uint32_t value = 0; value < 5; ++value) {
        HxfFile file;
        file.SetSetting(30, 1, value);
        EXPECT_EQ(LinesStartingWith(ReadAll(file), "User Setting\tLANGUAGE\t")[0],
                  std::string("User Setting\tLANGUAGE\t") + languages[value] + "\n");
    }
    // 110 bytes: the repair count is read, the configuration word lies outside.
    HxfFile file;
    // The settings bytes are cut to 110, and specify still accepts the file with 0.
    file.settings.resize(110);
    const hxf::Bytes bytes = file.Build();
    ASSERT_EQ(Api().specify(bytes.data(), static_cast<int>(bytes.size())), 0);
    const std::string header = Api().header();
    EXPECT_NE(header.find("\nLOGS RESET: 1\nZEV CONFIG: 0x00000000\n"), std::string::npos)
        << header;
    Api().close();
}

// Each case is one alarm between two boluses. Named types print their name and category, while
// types 44, 59 and -4 print "alarmType - " with the number. Status 4 replaces the line with a CRC
// error naming alarm 5, the first alarm number.
TEST(AlarmLine, NamesCategoriesAndErrors) {
    struct Case {
        int16_t type;
        uint16_t status;
        const char* expected;
    } cases[] = {
        {17, 0,
         "Pump Alarm\t5\t3/2/2026\t09:08:07\t%d\tPUMP "
         "HAZ\t\t\t\t\tDescription\tAlrmHAZ_PUMP_OCCL\t17\tError Code\t65535\n"},
        {44, 0,
         "Pump Alarm\t5\t3/2/2026\t09:08:07\t%d\tCGM\t\t\t\t\tDescription\talarmType - "
         "44\t44\tError Code\t65535\n"},
        {30, 0,
         "Pump "
         "Alarm\t5\t3/2/2026\t09:08:07\t%d\tINVALID\t\t\t\t\tDescription\tAlrmNO_PUMP\t30\tError "
         "Code\t65535\n"},
        {59, 0,
         "Pump Alarm\t5\t3/2/2026\t09:08:07\t%d\tINVALID\t\t\t\t\tDescription\talarmType - "
         "59\t59\tError Code\t65535\n"},
        {-4, 0,
         "Pump Alarm\t5\t3/2/2026\t09:08:07\t%d\tINVALID\t\t\t\t\tDescription\talarmType - "
         "-4\t-4\tError Code\t65535\n"},
        {22, 0,
         "Pump "
         "Alarm\t5\t3/2/"
         "2026\t09:08:07\t%d\tOCCLUSION\t\t\t\t\tDescription\tAlrmADV_PUMP_OCCL\t22\tError "
         "Code\t65535\n"},
        {17, 4, "Error\tCRC\tAlarm\t5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        HxfFile file;
        file.firstAlarmNumber = 5;
        file.Day(2026, 3, 2);
        file.Bolus("08:00", 100);
        file.Alarm("09:08:07", c.type, 0xFFFF).status = c.status;
        file.Bolus("10:00", 100);
        char expected[200];
        // The %d in the expected text is filled with hxf::ClockOf for the alarm's time, the value
        // the line prints in field 4.
        std::snprintf(expected, sizeof expected, c.expected, hxf::ClockOf({2026, 3, 2, 9, 8, 7}));
        const Reading reading = ReadAll(file);
        // A CRC failure is looked for as its error line and an intact alarm as its Pump Alarm
        // line; either way exactly one must appear.
        const std::vector<std::string> alarms =
            LinesStartingWith(reading, c.status ? "Error\tCRC\tAlarm" : "Pump Alarm");
        ASSERT_EQ(alarms.size(), 1u);
        EXPECT_EQ(alarms[0], expected);
    }
}

// The demo week shows every kind of line, and no line longer than its text.
TEST(DemoWeek, EveryKindOfLine) {
    const Reading reading = ReadAll(hxf::DemoWeek());
    // An empty failure text means the walk ended normally.
    EXPECT_EQ(reading.failure, "");
    for (const char* kind : {"Factory Data\t", "User Setting\t", "Profile\t", "Basal Profile\t",
                             "Pump Alarm\t", "Insulin Summary\t"}) {
        EXPECT_FALSE(LinesStartingWith(reading, kind).empty()) << kind;
    }
    for (const char* type :
         {"DEACTIVATE", "TIME ADJ", "BOLUS", "BASAL", "SUSPEND", "DATE CHNG", "REMOTE HAZ", "ALARM",
          "BG", "CARB", "TERM BOLUS", "TERM BASAL", "ACTIVATE", "RESUME", "DOWNLOAD"}) {
        bool found = false;
        for (const std::string& line : LinesStartingWith(reading, "History\t")) {
            // Field 5 of a History line holds its type name.
            if (Fields(line)[5] == type) found = true;
        }
        EXPECT_TRUE(found) << type;
    }
    for (const std::string& line : reading.lines) {
        // Each line has exactly one line feed, as its last character, and stays below 1023
        // characters, so ReadAll's 1024-byte buffer never cut it.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_LT(line.size(), 1023u);
    }
}

}  // namespace
}  // namespace vessilo_test
