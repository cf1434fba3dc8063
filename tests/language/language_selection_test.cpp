/*
 * Tests how a language number is chosen for an edition, against a fake prefix that each test fills
 * through the fixture's helpers before calling Select. For HELVOR5 editions the installation path
 * comes from the registry, and the letter comes from the languagefile key of its
 * lang\language.ini. For HELVOR4 editions the letter comes from the registry's LanguageDLL value.
 * For other editions the folder argument itself is the letter. A letter with no number falls back
 * to the Lang value of the program's own settings file, then to the locale, and finally to 0.
 */
#include "core/frame/language_selection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/catalogue/text_catalogue.h"
#include "core/frame/program_state.h"

namespace vessilo {
namespace {

namespace fs = std::filesystem;

// A prefix with drive C:, the registry and the program's settings file, all written by the
// test itself. The locale is cleared so that only what a test sets counts.
class LanguageSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "language-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable buffer; a null
        // return means no directory was made and the test stops.
        ASSERT_NE(::mkdtemp(&pattern[0]), nullptr);
        prefix_ = pattern;
        fs::create_directories(prefix_ / "dosdevices");
        fs::create_directories(prefix_ / "drive_c");
        // The c: link is what lets a C:\Helvor5 path from the registry resolve to drive_c/Helvor5
        // inside the prefix.
        fs::create_directory_symlink(prefix_ / "drive_c", prefix_ / "dosdevices" / "c:");
        ::setenv("VESSILO_PREFIX", prefix_.c_str(), 1);
        // All three are cleared so that the locale fallback sees only what a test sets; test 328
        // shows that LC_ALL outranks LANG.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(name);
        settings_ = (prefix_ / "bg_vessilo.ini").string();
    }
    void TearDown() override {
        // TextLanguage() is assignable and stays set between tests, so a test that sets it (to 5
        // or 42) must not leak into the next.
        TextLanguage() = 0;
        fs::remove_all(prefix_);
    }

    static void Write(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Registry sections as the registry editor exports them; `body` holds the values.
    void Registry(const std::string& body) {
        // The header and CRLF line ends match a registry export; the body starts after the blank
        // line.
        Write(prefix_ / "registry.reg", "Windows Registry Editor Version 5.00\r\n\r\n" + body);
    }
    // A HELVOR5 installation in C:\Helvor5 whose language.ini names `languageFile`.
    void Helvor5(const std::string& edition, const std::string& languageFile) {
        // The path is escaped as in a .reg file, so the doubled backslashes read as C:\Helvor5.
        Registry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvantis\\" + edition +
                 "]\r\n\"path\"=\"C:\\\\Helvor5\"\r\n");
        Write(prefix_ / "drive_c" / "Helvor5" / "lang" / "language.ini",
              "[Setup]\r\nlanguagefile=" + languageFile + "\r\n");
    }
    void OwnSettings(const std::string& bytes) { Write(settings_, bytes); }
    int Select(const std::string& edition, const std::string& folder = "C:\\Helvor5") {
        return SelectLanguageNumber(edition, folder, settings_);
    }

    fs::path prefix_;
    std::string settings_;
};

TEST_F(LanguageSelectionTest, LettersMapToLanguageNumbers) {
    const struct {
        const char* letter;
        int number;
    } cases[] = {{"D", 1},   {"d", 1},   {"F", 2},   {"f", 2},
                 {"I", 3},   {"N", 5},   {"n", 5},   {"A", 0},
                 {"S", 0},   {"s", 0},   {"E", -1},  {"", -1},
                 {"DE", -1}, {" D", -1}, {"NL", -1}, {"C:\\Helvor5\\", -1}};
    for (const auto& c : cases) EXPECT_EQ(LanguageNumberForLetter(c.letter), c.number) << c.letter;
}

TEST_F(LanguageSelectionTest, Helvor5LanguageFileWinsOverOwnSettings) {
    Helvor5("HELVOR5", "H4LNG_D.LNG");
    OwnSettings("[setup]\r\nLang=5\r\n");
    ::setenv("LANG", "fr_FR.UTF-8", 1);
    // The host's D wins over both Lang=5 and a French locale.
    EXPECT_EQ(Select("HELVOR5"), 1);
    // The edition key is compared in upper case.
    EXPECT_EQ(Select("helvor5"), 1);
}

TEST_F(LanguageSelectionTest, LanguageFileNamedWithItsFolder) {
    Helvor5("HELVOR5 PRO", "lang\\H4LNG_F.LNG");
    EXPECT_EQ(Select("HELVOR5 PRO"), 2);
    // The folder part before the file name does not hide the letter.
    EXPECT_EQ(HostLanguageLetter("HELVOR5 PRO", ""), "F");
}

TEST_F(LanguageSelectionTest, HostFolderAsPathOfThisMachine) {
    const fs::path host = prefix_ / "opt" / "h5";
    // Registry key names are matched without regard to case, and the path may be a host path with
    // forward slashes.
    Registry("[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n\"path\"=\"" + host.string() +
             "/\"\r\n");
    // Section and key names are matched without case, and blanks around '=' are allowed.
    Write(host / "lang" / "language.ini", "[setup]\r\nLanguageFile = H4LNG_I.LNG\r\n");
    EXPECT_EQ(Select("HELVOR5", host.string() + "/"), 3);
}

TEST_F(LanguageSelectionTest, DutchHostFileGivesDutchTexts) {
    Helvor5("HELVOR5", "H4LNG_N.LNG");
    ::setenv("LANG", "de_DE.UTF-8", 1);
    // ChooseLanguage reads the edition and the settings path from Program(), so both are set
    // first.
    Program().editionKey = "HELVOR5";
    Program().settingsPath = settings_;
    ChooseLanguage("C:\\Helvor5");
    EXPECT_EQ(TextLanguage(), 5);
    EXPECT_EQ(GetText(22), "Annuleren");
}

TEST_F(LanguageSelectionTest, Helvor4ReadsLanguageDll) {
    Registry(
        "[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor4]\r\n\"path\"=\"C:\\\\H4\\\\\"\r\n"
        "\"LanguageDLL\"=\"H4LNG_I\"\r\n\r\n"
        "[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor4 "
        "pro]\r\n\"LanguageDLL\"=\"H4LNG_A\"\r\n");
    OwnSettings("[setup]\r\nLang=1\r\n");
    EXPECT_EQ(Select("HELVOR4"), 3);
    EXPECT_EQ(Select("Helvor4"), 3);
    // A keeps English without looking at the settings file.
    EXPECT_EQ(Select("HELVOR4 PRO"), 0);
}

TEST_F(LanguageSelectionTest, FallsBackToOwnSettingsThenLocale) {
    // The host names English, which has no letter of its own here.
    Helvor5("HELVOR5", "H4LNG_E.LNG");
    ::setenv("LANG", "de_CH.UTF-8", 1);
    // Comment lines and other sections are skipped, and the key is found as "lang" with blanks.
    OwnSettings("; chosen by support\r\n[setup]\r\nlang = 5\r\n[148]\r\nCOM=3\r\n");
    EXPECT_EQ(Select("HELVOR5"), 5);

    OwnSettings("[setup]\r\n[148]\r\nCOM=3\r\n");
    // With no Lang key the locale decides; de_CH gives German (1) whatever the country.
    EXPECT_EQ(Select("HELVOR5"), 1);
    ::setenv("LC_ALL", "es_ES.UTF-8", 1);
    EXPECT_EQ(Select("HELVOR5"), 4);
    ::setenv("LC_ALL", "nl_BE.UTF-8", 1);
    EXPECT_EQ(Select("HELVOR5"), 5);
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
    EXPECT_EQ(Select("HELVOR5"), 0);
}

TEST_F(LanguageSelectionTest, SettingsValuesAreReadAsIntegers) {
    ::setenv("LANG", "it_IT.UTF-8", 1);
    const struct {
        const char* value;
        int number;
    } cases[] = {{"2", 2}, {"abc", 0}, {"", 0}, {" 3x", 3}, {"42", 42}, {"-1", -1}, {"$5", 5}};
    for (const auto& c : cases) {
        OwnSettings(std::string("[SETUP]\r\nLang=") + c.value + "\r\n");
        EXPECT_EQ(Select("HELVOR5"), c.number) << c.value;
    }
    // A number without texts shows English.
    TextLanguage() = 42;
    EXPECT_EQ(GetText(22), "Cancel");
}

TEST_F(LanguageSelectionTest, MissingHostPiecesFallBack) {
    ::setenv("LANG", "fr_CA.UTF-8", 1);
    // No registry at all, then a path without language.ini, then language.ini without the key.
    EXPECT_EQ(Select("HELVOR5"), 2);
    Registry(
        "[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n\"path\"=\"C:\\\\Nowhere\\\\\"\r\n");
    EXPECT_EQ(Select("HELVOR5"), 2);
    // Q: has no link under dosdevices, so this path resolves nowhere.
    Registry("[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n\"path\"=\"Q:\\\\H5\"\r\n");
    EXPECT_EQ(Select("HELVOR5"), 2);
    Helvor5("HELVOR5", "");
    EXPECT_EQ(Select("HELVOR5"), 2);
    // The key counts only inside the [Setup] section.
    Write(prefix_ / "drive_c" / "Helvor5" / "lang" / "language.ini",
          "[Other]\r\nlanguagefile=H4LNG_D.LNG\r\n");
    EXPECT_EQ(Select("HELVOR5"), 2);
    // Odd bytes in the host's file are only text.
    const char odd[] = "\xFF\xFE[Setup\0]\r\nlanguagefile=\x80\x81\r\n\r\n[";
    Write(prefix_ / "drive_c" / "Helvor5" / "lang" / "language.ini",
          std::string(odd, sizeof odd - 1));
    EXPECT_EQ(Select("HELVOR5"), 2);
}

TEST_F(LanguageSelectionTest, OtherEditionsUseTheInstallationFolderAsLetter) {
    ::setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(Select("HELVOR6", "D"), 1);
    // "C:\Helvor6\" is no letter, so the Italian locale gives 3.
    EXPECT_EQ(Select("HELVOR6", "C:\\Helvor6\\"), 3);
    // A blank after the edition key makes it another edition.
    Helvor5("HELVOR5", "H4LNG_D.LNG");
    // "HELVOR5 " is therefore treated like HELVOR6: its folder is used as a letter, fails, and the
    // locale decides.
    EXPECT_EQ(Select("HELVOR5 ", "C:\\Helvor5"), 3);
}

TEST_F(LanguageSelectionTest, NothingIsWritten) {
    Helvor5("HELVOR5", "H4LNG_X.LNG");
    // X has no number, and with neither a settings file nor a locale the result is 0.
    EXPECT_EQ(Select("HELVOR5"), 0);
    EXPECT_FALSE(fs::exists(settings_));
    const std::string own = "[setup]\r\n\r\nLang=3\r\n;note\r\n";
    OwnSettings(own);
    EXPECT_EQ(Select("HELVOR5"), 3);
    // Both files stay byte for byte as written, and reading creates no settings file.
    EXPECT_EQ(Read(settings_), own);
    EXPECT_EQ(Read(prefix_ / "drive_c" / "Helvor5" / "lang" / "language.ini"),
              "[Setup]\r\nlanguagefile=H4LNG_X.LNG\r\n");
}

}  // namespace
}  // namespace vessilo
