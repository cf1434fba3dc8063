/*
 * Checks ReadRegistryText against registry export files written into a temporary prefix. It covers
 * how each value type is turned into text, and that names, key paths and roots are matched without
 * regard to case. Anything missing, malformed, deleted or of an unsupported type reads as empty
 * text. Each test writes one whole file through WriteRegistry before reading, since the fixture's
 * prefix starts empty. Later sections and values override earlier ones, and UTF-16LE exports and
 * REGEDIT4 files are read as well as plain text.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "tests/platform/test_prefix.h"

namespace vessilo {
namespace {

// "%USERPROFILE%\imp" as UTF-16LE with its terminating NUL, the way the editor exports it.
const char* const kExpandHex =
    "hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,00,45,00,\\\r\n"
    "  25,00,5c,00,69,00,6d,00,70,00,00,00";

class RegistryTest : public ::testing::Test {
  protected:
    void WriteRegistry(const std::string& text) {
        // registry.reg at the prefix root is the file these reads find; it is written whole each
        // time, with CRLF or LF line ends as the test gives them.
        test::TestPrefix::WriteFile(prefix_.Root() + "/registry.reg", text);
    }
    // Each test gets a fresh folder that VESSILO_PREFIX points at and that is removed afterwards,
    // so no test sees another's registry.
    test::TestPrefix prefix_;
};

TEST_F(RegistryTest, ReadsEveryValueTypeWithoutRegardToCase) {
    WriteRegistry(std::string("Windows Registry Editor Version 5.00\r\n\r\n") +
                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvantis\\helvor5]\r\n"
                  "\"path\"=\"/opt/h5/\"\r\n"
                  "\"importdir\"=" +
                  kExpandHex +
                  "\r\n"
                  "\"Count\"=dword:0000002a\r\n"
                  "\"Big\"=dword:ffffffff\r\n"
                  "\"blob\"=hex:0a,ff,00,7B\r\n"
                  "\"Quoted\"=\"say \\\"hi\\\" C:\\\\dir\\\\\"\r\n"
                  "@=\"default text\"\r\n"
                  "\"multi\"=hex(7):41,00,00,00,00,00\r\n"
                  "\"qword\"=hex(b):01,00,00,00,00,00,00,00\r\n"
                  "\"number\"=hex(4):2a,01,00,00\r\n"
                  "\r\n[HKEY_CURRENT_USER\\Software\\norvantis\\helvor5]\r\n"
                  "\"importdir\"=\"/home/u/import\"\r\n");
    // Lower case here against mixed case in the file: key paths match without regard to case.
    const std::string key = "software\\norvantis\\helvor5";
    struct Case {
        RegistryRoot root;
        const char* name;
        const char* expected;
    };
    // dword values come back in unsigned decimal (ffffffff is 4294967295), hex bytes as uppercase
    // pairs, and hex(2) as its text with %USERPROFILE% left unexpanded. The empty name reads the @
    // default value. hex(4) is taken as a little-endian dword, so 2a,01,00,00 is 0x12a, 298. The
    // CurrentUser section holds only importdir, so its path is empty: the two roots share no
    // values.
    const Case cases[] = {
        {RegistryRoot::LocalMachine, "path", "/opt/h5/"},
        {RegistryRoot::LocalMachine, "PATH", "/opt/h5/"},
        {RegistryRoot::LocalMachine, "importdir", "%USERPROFILE%\\imp"},
        {RegistryRoot::LocalMachine, "count", "42"},
        {RegistryRoot::LocalMachine, "big", "4294967295"},
        {RegistryRoot::LocalMachine, "blob", "0AFF007B"},
        {RegistryRoot::LocalMachine, "quoted", "say \"hi\" C:\\dir\\"},
        {RegistryRoot::LocalMachine, "", "default text"},
        {RegistryRoot::LocalMachine, "multi", ""},  // unsupported type
        {RegistryRoot::LocalMachine, "qword", ""},  // unsupported type
        {RegistryRoot::LocalMachine, "number", "298"},
        {RegistryRoot::LocalMachine, "missing", ""},
        {RegistryRoot::CurrentUser, "importdir", "/home/u/import"},
        {RegistryRoot::CurrentUser, "path", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadRegistryText(c.root, key, c.name), c.expected) << c.name;
    }
    // Upper case and a trailing backslash in the key path still find the same key.
    EXPECT_EQ(
        ReadRegistryText(RegistryRoot::LocalMachine, "SOFTWARE\\NORVANTIS\\HELVOR5\\", "path"),
        "/opt/h5/");
    // A key that is not in the file gives empty text rather than a neighbouring key's value.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\norvantis\\helvor4", "path"),
              "");
    // A subkey's values do not show through its parent key.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\norvantis", "path"), "");
}

TEST_F(RegistryTest, MissingFileIsAnEmptyRegistry) {
    // Nothing was written, so the prefix holds no registry file; the read gives empty text instead
    // of failing.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\norvantis\\helvor5", "path"),
              "");
}

TEST_F(RegistryTest, MalformedEntriesGiveEmptyTextAndSpoilNothingElse) {
    WriteRegistry(
        "Windows Registry Editor Version 5.00\n"
        "[HKEY_LOCAL_MACHINE\\software\\x]\n"
        "\"open\"=\"no end\n"
        "\"badhex\"=hex:0g,11\n"
        "\"longdword\"=dword:123456789\n"
        "\"nodata\"=\n"
        "\"oddtext\"=hex(2):41\n"
        "\"hugetype\"=hex(ffffffff):41,00\n"
        "\"longtype\"=hex(100000001):41,00\n"
        "\"trailing\"=\"a\" junk\n"
        "garbage line\n"
        "[HKEY_CLASSES_ROOT\\software\\x]\n"
        "\"good\"=\"wrong root\"\n"
        "[HKEY_LOCAL_MACHINE\\software\\x\n"
        "\"good\"=\"unclosed section\"\n"
        "[HKEY_LOCAL_MACHINE\\software\\x]\n"
        "\"good\"=\"yes\"\n");
    // Each of these lines breaks one rule: an unterminated string, a non-hex digit, a nine-digit
    // dword, no data, odd-length UTF-16 text, type numbers of eight and nine hex digits, and text
    // after the closing quote; each reads as empty.
    for (const char* name :
         {"open", "badhex", "longdword", "nodata", "oddtext", "hugetype", "longtype", "trailing"}) {
        EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\x", name), "") << name;
    }
    // The last section supplies good; the failed lines before it, including one that is neither
    // key nor value, did not stop reading.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\x", "good"), "yes");
}

TEST_F(RegistryTest, ReadsUtf16ExportsAndLaterEntriesWin) {
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n"
        "[HKEY_LOCAL_MACHINE\\software\\x]\r\n"
        "\"name\"=\"first\"\r\n"
        "\"gone\"=\"here\"\r\n"
        "[HKEY_LOCAL_MACHINE\\software\\x]\r\n"
        "\"name\"=\"M\xC3\xBCller\"\r\n"  // UTF-8 source for "Müller"
        "\"gone\"=-\r\n";
    // Re-encode as the editor does: UTF-16LE with a byte-order mark.
    std::string utf16 = "\xFF\xFE";
    // Every byte becomes one UTF-16LE code unit, low byte first. A two-byte UTF-8 sequence led by
    // 0xC3 is folded to its code point, e.g. C3 BC gives 0xC0 | 0x3C = 0xFC. Any other byte is
    // taken as a code point of its own.
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = c;
        if (c == 0xC3) cp = 0xC0 | (static_cast<unsigned char>(text[++i]) & 0x3F);
        utf16 += static_cast<char>(cp & 0xFF);
        utf16 += static_cast<char>(cp >> 8);
    }
    WriteRegistry(utf16);
    // The later section's name replaces first, and the text comes back with ü as the single byte
    // 0xFC.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\x", "name"), "M\xFCller");
    // =- removes a value that an earlier section of the same key set.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\x", "gone"), "");
}

TEST_F(RegistryTest, DeletedKeysTakeTheirSubkeysWithThem) {
    WriteRegistry(
        "Windows Registry Editor Version 5.00\n"
        "[HKEY_LOCAL_MACHINE\\software\\a]\n\"v\"=\"1\"\n"
        "[HKEY_LOCAL_MACHINE\\software\\a\\b]\n\"v\"=\"2\"\n"
        "[HKEY_LOCAL_MACHINE\\software\\ab]\n\"v\"=\"3\"\n"
        "[-HKEY_LOCAL_MACHINE\\software\\A]\n");
    // The deletion comes after the keys, names A in upper case, and removes a together with its
    // subkey a\b. ab only shares a text prefix with a, so it keeps its value.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\a", "v"), "");
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\a\\b", "v"), "");
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\ab", "v"), "3");
}

TEST_F(RegistryTest, Regedit4KeepsHexStringsAsAnsiBytes) {
    WriteRegistry(
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\software\\x]\n"
        "\"dir\"=hex(2):25,54,45,4d,50,25,00\n");
    // In a REGEDIT4 file hex(2) data are one byte per character, not UTF-16, and the closing 00 is
    // dropped from the text.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::CurrentUser, "software\\x", "dir"), "%TEMP%");
}

}  // namespace
}  // namespace vessilo
