// Program path, arguments, settings path, locale and clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/locale.h"
#include "platform/program_path.h"

namespace vessilo {
namespace {

TEST(ProgramPathTest, SettingsFileIsNeverTheProgramFile) {
    struct Case {
        const char* program;
        const char* settings;
    };
    const Case cases[] = {
        {"C:\\Programs\\bg_vessilo.exe", "C:\\Programs\\bg_vessilo.ini"},
        {"C:\\Programs\\BG_VESSILO.EXE", "C:\\Programs\\BG_VESSILO.ini"},
        {"/opt/vessilo/bg_vessilo", "/opt/vessilo/bg_vessilo.ini"},
        {"/opt/v.exe/bg_vessilo", "/opt/v.exe/bg_vessilo.ini"},
        {"/opt/vessilo/x.exe.bak", "/opt/vessilo/x.exe.bak.ini"},
        {".exe", ".ini"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SettingsPathFor(c.program), c.settings) << c.program;

    // The running test binary is named platform_tests, so the program path, its folder and the
    // settings path are checked against each other, with the settings file beside the binary.
    const std::string program = ProgramPath();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.substr(program.rfind('/') + 1), "platform_tests");
    EXPECT_EQ(ProgramFolder() + "/platform_tests", program);
    EXPECT_EQ(SettingsFilePath(), program + ".ini");
}

// System folders count as installed without a check; any other folder counts only when the library
// path joined to it exists, so /opt/vessilo/bin passes and /opt/other/bin fails.
TEST(ProgramPathTest, InstalledProgramsAreTheSystemFoldersAndInstalledBinFolders) {
    // Files that "exist" for the rule: one installation in /opt/vessilo, one in a home.
    const auto exists = [](const std::string& path) {
        return path == "/opt/vessilo/bin/../lib/libvessilo.so.1" ||
               path == "/home/u/.local/bin/../lib/libvessilo.so.1";
    };
    struct Case {
        const char* folder;
        bool installed;
    };
    const Case cases[] = {
        {"/usr/bin", true},
        {"/usr/local/bin", true},
        {"/bin", true},
        {"/usr/games", true},
        {"/opt/vessilo/bin", true},
        {"/home/u/.local/bin", true},
        {"/home/u/src/vessilo/build/bin", false},  // the build folder: library beside it
        {"/opt/other/bin", false},                 // no vessilo library in its installation
        {"/opt/vessilo", false},                   // a folder of its own
        {"/usr/bin/x", false},
        {"/usr", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsInstalledProgramFolder(c.folder, "../lib/libvessilo.so.1", exists), c.installed)
            << c.folder;
    }
    // An empty library path makes even a folder that has the library count as not installed.
    EXPECT_FALSE(IsInstalledProgramFolder("/opt/vessilo/bin", "", exists));
}

// An absolute XDG_CONFIG_HOME is used with its trailing slash dropped, so "/" gives
// /vessilo/bg_vessilo.ini; an empty or relative one falls back to HOME/.config, and with neither,
// or with an empty program name, the result is empty.
TEST(ProgramPathTest, UserSettingsFollowXdgConfigHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    };
    const Case cases[] = {
        {"/home/u/cfg", "/home/u", "/home/u/cfg/vessilo/bg_vessilo.ini"},
        {"/home/u/cfg/", "/home/u", "/home/u/cfg/vessilo/bg_vessilo.ini"},
        {"", "/home/u", "/home/u/.config/vessilo/bg_vessilo.ini"},
        {"relative/cfg", "/home/u", "/home/u/.config/vessilo/bg_vessilo.ini"},  // invalid: ignored
        {"/", "/home/u", "/vessilo/bg_vessilo.ini"},
        {"", "/", "/.config/vessilo/bg_vessilo.ini"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserSettingsPath("bg_vessilo", c.xdg, c.home), c.path) << c.xdg << " " << c.home;
    }
    EXPECT_EQ(UserSettingsPath("", "/x", "/home/u"), "");
}

// Arguments after the program name are converted from UTF-8 to Windows-1252; bytes that are not
// valid UTF-8 are kept as they are, and a character with no Windows-1252 form becomes '?'.
TEST(ProgramArgumentsTest, UtfEightArgumentsBecomeWindows1252) {
    char program[] = "bg_vessilo";
    // The literal is split before "e.hxf" so that the e is not read as part of the preceding hex
    // escape.
    char invocation[] = "HELVOR5|42|x|1000||/home/j\xc3\xbcrgen/Gr\xc3\xb6\xc3\x9f" "e.hxf";
    char latin1[] = "caf\xe9";  // not UTF-8: kept as it is
    char emoji[] = "a\xf0\x9f\x98\x80";
    char* argv[] = {program, invocation, latin1, emoji, nullptr};
    const std::vector<std::string> expected = {
        "HELVOR5|42|x|1000||/home/j\xfcrgen/Gr\xf6\xdf" "e.hxf", "caf\xe9", "a?"};
    EXPECT_EQ(ProgramArguments(4, argv), expected);
    // argv[0] is never returned, so one argument and a null argv both give an empty list.
    EXPECT_TRUE(ProgramArguments(1, argv).empty());
    EXPECT_TRUE(ProgramArguments(0, nullptr).empty());
}

// The fixture saves and unsets LC_ALL, LC_MESSAGES and LANG, then restores each one it found or
// unsets it again, so every locale test starts with none of them set.
class LocaleTest : public ::testing::Test {
  protected:
    LocaleTest() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? value : "");
            had_.push_back(value != nullptr);
            ::unsetenv(name);
        }
    }
    ~LocaleTest() override {
        for (size_t i = 0; i < 3; ++i) {
            if (had_[i]) {
                ::setenv(kNames[i], saved_[i].c_str(), 1);
            } else {
                ::unsetenv(kNames[i]);
            }
        }
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::string> saved_;
    std::vector<bool> had_;
};

// Only the language part before '_', '-', '.' or '@' counts, matched without regard to case; C,
// POSIX, an empty name, a three-letter code and languages without a mapping give 0.
TEST_F(LocaleTest, MapsLocaleNamesToPrimaryLanguages) {
    struct Case {
        const char* locale;
        int language;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", 0x07},
        {"de_CH", 0x07},
        {"en_US.UTF-8", 0x09},
        {"es_ES@euro", 0x0A},
        {"fr_CA", 0x0C},
        {"it", 0x10},
        {"nl-BE", 0x13},
        {"NL_nl", 0x13},
        {"pt_BR", 0},
        {"C", 0},
        {"POSIX", 0},
        {"", 0},
        {"deu", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrimaryLanguageOfLocale(c.locale), c.language) << c.locale;
}

// Precedence is LC_ALL, then LC_MESSAGES, then LANG, with an empty value skipped; with none set
// the result is 0.
TEST_F(LocaleTest, TakesTheFirstOfLcAllLcMessagesAndLang) {
    EXPECT_EQ(UserPrimaryLanguage(), 0);
    ::setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(UserPrimaryLanguage(), 0x10);
    ::setenv("LC_MESSAGES", "fr_FR", 1);
    EXPECT_EQ(UserPrimaryLanguage(), 0x0C);
    ::setenv("LC_ALL", "", 1);  // set but empty counts as unset
    EXPECT_EQ(UserPrimaryLanguage(), 0x0C);
    ::setenv("LC_ALL", "nl_NL", 1);
    EXPECT_EQ(UserPrimaryLanguage(), 0x13);
}

TEST(ClockTest, TickAdvancesWithSleep) {
    const uint32_t before = MonotonicTickCount();
    SleepMilliseconds(30);
    const uint32_t after = MonotonicTickCount();
    // The difference is taken in uint32_t so a wrap between the two reads still gives the elapsed
    // ticks; 29 allows a count one short of the 30 ms slept.
    EXPECT_GE(static_cast<uint32_t>(after - before), 29u);
    SleepMilliseconds(0);
}

}  // namespace
}  // namespace vessilo
