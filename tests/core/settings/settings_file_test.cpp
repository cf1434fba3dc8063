/*
 * Tests the settings functions, which share one global state, against real files in a temporary
 * folder for each test. The calls go OpenSettings, then SelectGroup, then ReadSetting and
 * WriteSetting, then CloseSettings, which writes the file back only if a value changed. The tests
 * check lookup without regard to case, that unchanged lines are kept byte for byte, that the
 * file's encoding is kept, symlinks, failed writes and values that hold line breaks.
 */
#include "core/settings/settings_file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace vessilo {
namespace {

namespace fs = std::filesystem;

// The folder name joins the random seed and the test name, so tests and runs never share files.
class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("vessilo_settings_" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = (folder_ / "bg_vessilo.ini").string();
    }
    void TearDown() override {
        // The settings state outlives the test, so it is closed before the folder goes and before
        // the next test opens another file.
        CloseSettings();
        fs::remove_all(folder_);
    }
    // Binary mode keeps each line end exactly as the test writes it.
    void Write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
    std::string Read() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
    std::string path_;
};

TEST_F(SettingsFileTest, ReadsGroupsAndKeysWithoutRegardToCase) {
    // This data has an entry before any group, group names in mixed case, and a key with spaces
    // and tabs around "=" and the value, which reading trims.
    Write("com=1\r\n[Setup]\r\nLang = 3\r\n[148]\r\n  com\t=\t5  \r\n[157]\r\nCOM=7\r\n");
    OpenSettings(path_);
    SelectGroup("148");
    EXPECT_EQ(ReadSetting("COM", ""), "5");
    SelectGroup("setup");
    EXPECT_EQ(ReadSetting("lang", "0"), "3");
    EXPECT_EQ(ReadSetting("COM", "none"), "none");  // only in other groups
    SelectGroup("999");
    // A group that is not in the file can be selected, but reading from it gives the default.
    EXPECT_EQ(ReadSetting("COM", "d"), "d");  // pending group
    SelectGroup("157");
    EXPECT_EQ(ReadSetting("com", ""), "7");
    EXPECT_TRUE(CloseSettings());
    // Once settings are closed, any read returns the default.
    EXPECT_EQ(ReadSetting("COM", "closed"), "closed");
}

TEST_F(SettingsFileTest, EntriesBeforeTheFirstGroupAreNeverFound) {
    // An empty group name does not reach entries that come before the first group line.
    Write("COM=4\n");
    OpenSettings(path_);
    SelectGroup("");
    EXPECT_EQ(ReadSetting("COM", "x"), "x");
}

TEST_F(SettingsFileTest, WritingANewGroupAppendsItAtTheEnd) {
    Write("[setup]\r\nLang=2\r\n");
    OpenSettings(path_);
    SelectGroup("157");
    WriteSetting("COM", "1");
    EXPECT_EQ(ReadSetting("COM", ""), "1");
    EXPECT_TRUE(CloseSettings());
    // A new group and its key are appended with CR LF, and the key is written as "key = value".
    EXPECT_EQ(Read(), "[setup]\r\nLang=2\r\n[157]\r\nCOM = 1\r\n");
}

TEST_F(SettingsFileTest, RewriteKeepsEveryUnchangedLineByteForByte) {
    // This file mixes LF, CR and CR LF line ends and has a blank line of spaces. Its last line has
    // no line end.
    Write(";first\n\n[148]\r; note\rCOM=3\n   \n[setup]\nLang=1");
    OpenSettings(path_);
    SelectGroup("148");
    WriteSetting("com", "9");      // replaces, keeps the stored key's spelling and line end
    WriteSetting("Baud", "9600");  // after the group's last line that is not blank
    SelectGroup("setup");
    WriteSetting("Next", "1");  // after a last line without a line end
    CloseSettings();
    // Trace: COM keeps its LF. Baud goes before the line of spaces with CR LF. "Lang=1" gains a CR
    // LF so that Next starts on its own line.
    EXPECT_EQ(Read(),
              ";first\n\n[148]\r; note\rCOM = 9\nBaud = 9600\r\n   \n[setup]\nLang=1\r\n"
              "Next = 1\r\n");
}

TEST_F(SettingsFileTest, TheSameValueAgainLeavesTheFileUntouched) {
    const std::string original = "[148]\r\ncom=3\r\n";
    Write(original);
    const auto before = fs::last_write_time(path_);
    // Moving the time stamp back an hour makes any rewrite visible in the check below.
    fs::last_write_time(path_, before - std::chrono::hours(1));
    OpenSettings(path_);
    SelectGroup("148");
    // Values are compared after trimming, so " 3 " equals the stored "3" and nothing changes.
    WriteSetting("COM", " 3 ");
    EXPECT_TRUE(CloseSettings());
    EXPECT_EQ(Read(), original);
    EXPECT_EQ(fs::last_write_time(path_), before - std::chrono::hours(1));
}

TEST_F(SettingsFileTest, NothingIsWrittenWithoutAWrite) {
    const std::string original = "[setup]\n\nLang=1\n";
    Write(original);
    OpenSettings(path_);
    SelectGroup("setup");
    EXPECT_EQ(ReadSetting("Lang", ""), "1");
    EXPECT_TRUE(CloseSettings());
    EXPECT_EQ(Read(), original);

    fs::remove(path_);
    OpenSettings(path_);
    CloseSettings();
    // With no write, closing does not create a missing file.
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsFileTest, MissingFileIsCreatedOnWrite) {
    OpenSettings(path_);
    SelectGroup("148");
    EXPECT_EQ(ReadSetting("COM", ""), "");
    WriteSetting("COM", "12");
    EXPECT_TRUE(CloseSettings());
    EXPECT_EQ(Read(), "[148]\r\nCOM = 12\r\n");
    // The folder holds only the settings file, so no temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, OpeningAnotherFileSavesThePrevious) {
    OpenSettings(path_);
    SelectGroup("148");
    WriteSetting("COM", "2");
    // Opening another file saves the first one, and the new file starts with no values.
    OpenSettings((folder_ / "other.ini").string());
    EXPECT_EQ(Read(), "[148]\r\nCOM = 2\r\n");
    SelectGroup("148");
    EXPECT_EQ(ReadSetting("COM", "none"), "none");
}

// Each file as stored, and what writing Lang = 12 into [Setup] adds after its second line.
TEST_F(SettingsFileTest, MarkedFilesKeepTheirEncodingAndEveryCharacter) {
    // Writes the byte-order mark and then each UTF-16 code unit in the chosen byte order. A
    // character outside the BMP arrives as two units.
    const auto utf16 = [](const std::u16string& text, bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            out += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return out;
    };
    struct Case {
        const char* what;
        std::string before, after;
    };
    const std::string chinese = "name=\xE5\xBC\xA0\xE4\xBC\x9F";  // a name outside 1252
    const Case cases[] = {
        {"UTF-8",
         "\xEF\xBB\xBF[Setup]\r\nlanguagefile=Fran\xC3\xA7"
         "ais.lng\r\n" +
             chinese + "\r\n",
         "\xEF\xBB\xBF[Setup]\r\nlanguagefile=Fran\xC3\xA7"
         "ais.lng\r\n" +
             chinese + "\r\nLang = 12\r\n"},
        {"UTF-16LE",
         utf16(u"[Setup]\r\nlanguagefile=Fran\u00E7ais.lng\r\nname=\u5F20\u4F1F\r\n", false),
         utf16(u"[Setup]\r\nlanguagefile=Fran\u00E7ais.lng\r\nname=\u5F20\u4F1F\r\nLang = 12\r\n",
               false)},
        {"UTF-16BE", utf16(u"[Setup]\nlanguagefile=Fran\u00E7ais.lng\nname=\U0001F600\n", true),
         utf16(u"[Setup]\nlanguagefile=Fran\u00E7ais.lng\nname=\U0001F600\nLang = 12\r\n", true)},
    };
    for (const Case& c : cases) {
        Write(c.before);
        OpenSettings(path_);
        SelectGroup("SETUP");
        EXPECT_EQ(ReadSetting("languagefile", ""),
                  "Fran\xE7"
                  "ais.lng")
            << c.what;  // as 1252
        WriteSetting("Lang", "12");
        EXPECT_TRUE(CloseSettings());
        // The added line is encoded like the rest of the file and ends in CR LF, even in the file
        // that uses LF. Every other byte is kept.
        EXPECT_EQ(Read(), c.after) << c.what;
        OpenSettings(path_);
        SelectGroup("setup");
        EXPECT_EQ(ReadSetting("lang", ""), "12") << c.what;
        CloseSettings();
    }
}

#ifndef _WIN32
// The write succeeds though the target is readable only by its owner. The link stays a link, and
// the target keeps its mode.
TEST_F(SettingsFileTest, ALinkedFileIsRewrittenAtItsTargetWithItsMode) {
    const std::string target = (folder_ / "real.ini").string();
    std::ofstream(target, std::ios::binary) << "[148]\r\nCOM=1\r\n";
    fs::permissions(target, fs::perms::owner_read);
    fs::create_symlink(target, path_);
    OpenSettings(path_);
    SelectGroup("148");
    WriteSetting("COM", "2");
    EXPECT_TRUE(CloseSettings());
    EXPECT_TRUE(fs::is_symlink(path_));
    EXPECT_EQ(Read(), "[148]\r\nCOM = 2\r\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read);
}
#endif

TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFileIntact) {
    const std::string original = "[148]\r\nCOM=3\r\n";
    Write(original);
#ifndef _WIN32
    // A disk that takes no more than a few bytes per file: the temporary file cannot be
    // written in full.
    OpenSettings(path_);
    SelectGroup("148");
    WriteSetting("COM", "4");
    WriteSetting("Note", std::string(200, 'x'));
    {
        // With SIGXFSZ ignored, going past the size limit makes the write fail instead of ending
        // the process.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit old;
        ::getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        // 64 bytes is less than the new content, which holds 200 x's. The old limit is restored
        // right after the close.
        small.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &small);
        EXPECT_FALSE(CloseSettings());
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    // The original file is unchanged, and the partly written temporary file has been removed.
    EXPECT_EQ(Read(), original);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
#endif

    // The folder does not exist, so saving must fail.
    OpenSettings((folder_ / "no such folder" / "x.ini").string());
    SelectGroup("148");
    WriteSetting("COM", "4");
    EXPECT_FALSE(CloseSettings());
}

TEST_F(SettingsFileTest, ValuesCannotAddLinesAndOddLinesSurvive) {
    // "[broken" and "just words" are neither groups nor keys but are kept, and "=empty key" gives
    // a key whose name is empty.
    Write("[148]\r\n[broken\r\njust words\r\n=empty key\r\n");
    OpenSettings(path_);
    SelectGroup("148");
    EXPECT_EQ(ReadSetting("", "d"), "empty key");
    // Each CR and each LF in a value becomes a space. "\r\n" gives two spaces, so the text cannot
    // start a [setup] group.
    WriteSetting("COM", "1\r\n[setup]\nLang=9");
    EXPECT_EQ(ReadSetting("COM", ""), "1  [setup] Lang=9");
    CloseSettings();
    EXPECT_EQ(Read(),
              "[148]\r\n[broken\r\njust words\r\n=empty key\r\nCOM = 1  [setup] Lang=9\r\n");
    OpenSettings(path_);
    SelectGroup("setup");
    EXPECT_EQ(ReadSetting("Lang", "none"), "none");
}

// Random bytes under each mark, NUL included, must parse, accept a write and give that value back
// after reopening.
TEST_F(SettingsFileTest, AnyBytesParseWithoutFault) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(static_cast<std::size_t>(random() % 400), '\0');
        for (char& c : bytes)
            c = static_cast<char>("[]=;\r\n \tab\xEF\xBB\xBF\xC3\x00"[random() % 16]);
        static const char* const kMarks[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
        bytes.insert(0, kMarks[round % 4]);
        Write(bytes);
        OpenSettings(path_);
        SelectGroup("a");
        ReadSetting("a", "");
        WriteSetting("b", "c");
        EXPECT_TRUE(CloseSettings());
        OpenSettings(path_);
        SelectGroup("a");
        EXPECT_EQ(ReadSetting("b", ""), "c");
        CloseSettings();
    }
}

}  // namespace
}  // namespace vessilo
