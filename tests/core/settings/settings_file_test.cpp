#include "core/settings/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace vessilo {
namespace {

namespace fs = std::filesystem;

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
        CloseSettings();
        fs::remove_all(folder_);
    }
    void Write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
    std::string Read() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
    std::string path_;
};

TEST_F(SettingsFileTest, ReadsGroupsAndKeysWithoutRegardToCase) {
    Write("com=1\r\n[Setup]\r\nLang = 3\r\n[148]\r\n  com\t=\t5  \r\n[157]\r\nCOM=7\r\n");
    OpenSettings(path_);
    SelectGroup("148");
    EXPECT_EQ(ReadSetting("COM", ""), "5");
    SelectGroup("setup");
    EXPECT_EQ(ReadSetting("lang", "0"), "3");
    EXPECT_EQ(ReadSetting("COM", "none"), "none");  // only in other groups
    SelectGroup("999");
    EXPECT_EQ(ReadSetting("COM", "d"), "d");  // pending group
    SelectGroup("157");
    EXPECT_EQ(ReadSetting("com", ""), "7");
    EXPECT_TRUE(CloseSettings());
    EXPECT_EQ(ReadSetting("COM", "closed"), "closed");
}

TEST_F(SettingsFileTest, EntriesBeforeTheFirstGroupAreNeverFound) {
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
    EXPECT_EQ(Read(), "[setup]\r\nLang = 2\r\n[157]\r\nCOM = 1\r\n");
}

TEST_F(SettingsFileTest, RewriteKeepsOrderAndCommentsAndDropsBlankLines) {
    Write(";first\n\n[148]\r; note\rCOM=3\n   \n[setup]\nLang=1\n");
    OpenSettings(path_);
    SelectGroup("148");
    WriteSetting("com", "9");      // replaces, keeps the stored key's spelling
    WriteSetting("Baud", "9600");  // appended at the end of the group
    CloseSettings();
    EXPECT_EQ(Read(),
              "; first\r\n[148]\r\n; note\r\nCOM = 9\r\nBaud = 9600\r\n[setup]\r\nLang = 1\r\n");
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
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(SettingsFileTest, MissingFileIsCreatedOnWrite) {
    OpenSettings(path_);
    SelectGroup("148");
    EXPECT_EQ(ReadSetting("COM", ""), "");
    WriteSetting("COM", "12");
    EXPECT_TRUE(CloseSettings());
    EXPECT_EQ(Read(), "[148]\r\nCOM = 12\r\n");
    EXPECT_FALSE(fs::exists(path_ + ".tmp~"));
}

TEST_F(SettingsFileTest, OpeningAnotherFileSavesThePrevious) {
    OpenSettings(path_);
    SelectGroup("148");
    WriteSetting("COM", "2");
    OpenSettings((folder_ / "other.ini").string());
    EXPECT_EQ(Read(), "[148]\r\nCOM = 2\r\n");
    SelectGroup("148");
    EXPECT_EQ(ReadSetting("COM", "none"), "none");
}

TEST_F(SettingsFileTest, Utf8FileWithByteOrderMarkRoundTrips) {
    Write(
        "\xEF\xBB\xBF[Setup]\r\nlanguagefile=Fran\xC3\xA7"
        "ais.lng\r\n");
    OpenSettings(path_);
    SelectGroup("SETUP");
    EXPECT_EQ(ReadSetting("languagefile", ""),
              "Fran\xE7"
              "ais.lng");  // as 1252
    WriteSetting("Lang", "12");
    CloseSettings();
    EXPECT_EQ(Read(),
              "\xEF\xBB\xBF\r\n[Setup]\r\nlanguagefile = Fran\xC3\xA7"
              "ais.lng\r\nLang = 12\r\n");
}

TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFileIntact) {
    const std::string original = "[148]\r\nCOM=3\r\n";
    Write(original);
    // The temporary file cannot be created where a folder of that name stands.
    fs::create_directory(path_ + ".tmp~");
    OpenSettings(path_);
    SelectGroup("148");
    WriteSetting("COM", "4");
    EXPECT_FALSE(CloseSettings());
    EXPECT_EQ(Read(), original);

    OpenSettings((folder_ / "no such folder" / "x.ini").string());
    SelectGroup("148");
    WriteSetting("COM", "4");
    EXPECT_FALSE(CloseSettings());
}

TEST_F(SettingsFileTest, ValuesCannotAddLinesAndOddLinesSurvive) {
    Write("[148]\r\n[broken\r\njust words\r\n=empty key\r\n");
    OpenSettings(path_);
    SelectGroup("148");
    EXPECT_EQ(ReadSetting("", "d"), "empty key");
    WriteSetting("COM", "1\r\n[setup]\nLang=9");
    EXPECT_EQ(ReadSetting("COM", ""), "1  [setup] Lang=9");
    CloseSettings();
    EXPECT_EQ(Read(),
              "[148]\r\n[broken\r\njust words\r\n = empty key\r\nCOM = 1  [setup] Lang=9\r\n");
    OpenSettings(path_);
    SelectGroup("setup");
    EXPECT_EQ(ReadSetting("Lang", "none"), "none");
}

TEST_F(SettingsFileTest, AnyBytesParseWithoutFault) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::string bytes(static_cast<std::size_t>(random() % 400), '\0');
        for (char& c : bytes)
            c = static_cast<char>("[]=;\r\n \tab\xEF\xBB\xBF\xC3\x00"[random() % 16]);
        if (round % 2) bytes.insert(0, "\xEF\xBB\xBF");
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
