/*
 * Tests the file layer that maps Windows-style paths onto this machine: drive letters resolve
 * under the prefix's dosdevices folder, backslashes become slashes, '..' stops at a drive root,
 * name components are matched against the disk without regard to case, and Windows-1252 bytes
 * become UTF-8. Each test builds a temporary test::TestPrefix, adds drive folders with AddDrive,
 * then checks NativePath, ReadWholeFile, WriteWholeFile, FileSize, FileExists and FolderExists
 * against the real filesystem. The write tests check that a replaced file keeps its mode and its
 * link, and that failed writes leave no stray entry behind.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/platform/test_prefix.h"

namespace vessilo {
namespace {

namespace fs = std::filesystem;

// While a TestPrefix is alive PrefixFolder returns its root; with VESSILO_PREFIX unset it falls
// back to HOME plus /.vessilo, and the variable is put back at the end so later tests see the same
// environment.
TEST(FilesTest, PrefixComesFromTheEnvironmentOrTheHomeFolder) {
    {
        test::TestPrefix prefix;
        EXPECT_EQ(PrefixFolder(), prefix.Root());
    }
    // The value is copied into saved before unsetenv, because the pointer getenv returns need not
    // stay valid once the environment changes.
    const char* old = std::getenv("VESSILO_PREFIX");
    const std::string saved = old ? old : "";
    ::unsetenv("VESSILO_PREFIX");
    const char* home = std::getenv("HOME");
    // An unset or empty HOME gives no expected folder, so the fallback is only checked when HOME
    // has a value.
    if (home && *home) {
        EXPECT_EQ(PrefixFolder(), std::string(home) + "/.vessilo");
    }
    if (old) ::setenv("VESSILO_PREFIX", saved.c_str(), 1);
}

TEST(FilesTest, TranslatesPathsThroughDriveLetters) {
    test::TestPrefix prefix;
    prefix.AddDrive('e');
    const std::string e = prefix.Root() + "/dosdevices/e:/";
    struct Case {
        const char* path;
        std::string expected;
    };
    // For e:\a\..\..\..\b/./c\.. the first '..' cancels a, the next two stop at the root, '.' is
    // dropped and the last '..' cancels c, giving the drive root plus b with no trailing slash;
    // paths without a drive letter are not normalised, and an unknown drive gives an empty string.
    const Case cases[] = {
        {"E:\\h.hxf", e + "h.hxf"},
        {"e:\\dir\\sub\\h.hxf", e + "dir/sub/h.hxf"},
        {"E:", e},
        {"E:\\", e},
        {"E:h.hxf", e + "h.hxf"},
        // ".." stops at the drive's root, as on Windows.
        {"E:\\..\\out\\", e + "out/"},
        {"E:\\..\\h.hxf", e + "h.hxf"},
        {"e:\\a\\..\\..\\..\\b/./c\\..", e + "b"},
        {"E:..\\..", e},
        {"E:\\a\\.\\b\\..\\c.hxf", e + "a/c.hxf"},
        {"/tmp/x/../y", "/tmp/x/../y"},  // a path of this machine is left as it is
        {"F:\\h.hxf", ""},               // no such drive
        {"/tmp/x/y.hxf", "/tmp/x/y.hxf"},
        {"\\tmp\\x\\y.hxf", "/tmp/x/y.hxf"},
        {"relative\\name.ini", "relative/name.ini"},
        {"/tmp/M\xFCller.txt", "/tmp/M\xC3\xBCller.txt"},  // Windows-1252 to UTF-8
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NativePath(c.path), c.expected) << c.path;
}

TEST(FilesTest, ReadsWholeFilesOnDrivesAndPlainPaths) {
    test::TestPrefix prefix;
    const std::string drive = prefix.AddDrive('e');
    fs::create_directories(drive + "/sub");
    // The explicit length of 17 keeps the embedded NUL, so the reads are checked as binary and not
    // cut at a zero byte.
    const std::string bytes("line 1\r\n\0\xFF binary", 17);
    test::TestPrefix::WriteFile(drive + "/sub/data.bin", bytes);
    test::TestPrefix::WriteFile(drive + "/empty", "");

    std::string text;
    EXPECT_TRUE(ReadWholeFile("E:\\sub\\data.bin", text));
    EXPECT_EQ(text, bytes);
    std::vector<uint8_t> raw;
    EXPECT_TRUE(ReadWholeFile(drive + "/sub/data.bin", raw));
    EXPECT_EQ(std::string(raw.begin(), raw.end()), bytes);
    EXPECT_TRUE(ReadWholeFile("E:\\empty", text));
    EXPECT_EQ(text, "");

    // FileSize gives -1 for both a folder and a missing file, so 0 can only mean an empty file.
    EXPECT_EQ(FileSize("E:\\sub\\data.bin"), 17);
    EXPECT_EQ(FileSize("E:\\empty"), 0);
    EXPECT_EQ(FileSize("E:\\sub"), -1);
    EXPECT_EQ(FileSize("E:\\none"), -1);
    EXPECT_TRUE(FileExists("E:\\sub\\data.bin"));
    EXPECT_FALSE(FileExists("E:\\sub"));
    EXPECT_TRUE(FolderExists("E:\\sub"));
    // A drive root counts as a folder, while a letter with no drive under the prefix does not.
    EXPECT_TRUE(FolderExists("E:\\"));
    EXPECT_FALSE(FolderExists("Q:\\"));
}

// A component that exists on disk in another case comes back in its on-disk spelling; components
// that don't exist yet, such as New, x.ini and new.txt, keep the spelling given.
TEST(FilesTest, NamesMatchWithoutRegardToCaseWhereTheWrittenFormIsMissing) {
    test::TestPrefix prefix;
    const std::string drive = prefix.AddDrive('e');
    fs::create_directories(drive + "/Lang");
    fs::create_directories(drive + "/\xC3\x84rzte");  // "Ärzte" in UTF-8
    test::TestPrefix::WriteFile(drive + "/Lang/Language.ini", "[Setup]");
    const std::string e = prefix.Root() + "/dosdevices/e:/";
    EXPECT_EQ(NativePath("E:\\LANG\\language.INI"), e + "Lang/Language.ini");
    EXPECT_EQ(NativePath("E:\\lang\\"), e + "Lang/");
    // The non-ASCII first letter is converted to UTF-8 and still matches the existing folder
    // without regard to case.
    EXPECT_EQ(NativePath("E:\\\xE4RZTE\\new.txt"), e + "\xC3\x84rzte/new.txt");
    EXPECT_EQ(NativePath("E:\\lang\\New\\x.ini"), e + "Lang/New/x.ini");
    std::string text;
    EXPECT_TRUE(ReadWholeFile("E:\\lang\\LANGUAGE.ini", text));
    EXPECT_EQ(text, "[Setup]");
    // Replacing a file named in another case replaces that file, as on Windows.
    ASSERT_TRUE(WriteWholeFile("E:\\LANG\\LANGUAGE.INI", "new"));
    // One entry left in Lang shows the write replaced Language.ini instead of adding a second file
    // in the new spelling.
    EXPECT_EQ(std::distance(fs::directory_iterator(drive + "/Lang"), fs::directory_iterator()), 1);
    ASSERT_TRUE(ReadWholeFile(drive + "/Lang/Language.ini", text));
    EXPECT_EQ(text, "new");
}

// Names on disk in another encoding than UTF-8 (Latin-1 here) reach the program as their
// bytes and lead back to the same file.
TEST(FilesTest, NamesInAnotherEncodingFindTheirFiles) {
    test::TestPrefix prefix;
    const std::string drive = prefix.AddDrive('e');
    // These names hold raw Latin-1 bytes, which are not valid UTF-8; both the drive form and the
    // plain path are expected to reach the file.
    fs::create_directories(drive + "/d\xE9j\xE0");
    test::TestPrefix::WriteFile(drive + "/d\xE9j\xE0/imp\xE9.hxf", "latin");
    for (const std::string& path :
         {std::string("E:\\d\xE9j\xE0\\imp\xE9.hxf"), drive + "/d\xE9j\xE0/imp\xE9.hxf"}) {
        EXPECT_TRUE(FileExists(path)) << path;
        std::string text;
        EXPECT_TRUE(ReadWholeFile(path, text)) << path;
        EXPECT_EQ(text, "latin");
    }
}

TEST(FilesTest, ReadFailsOnFoldersPipesAndMissingFiles) {
    test::TestPrefix prefix;
    const std::string drive = prefix.AddDrive('e');
    // A FIFO with no writer would block a plain open for reading, so ReadWholeFile has to refuse
    // it without hanging.
    ASSERT_EQ(::mkfifo((drive + "/pipe.hxf").c_str(), 0600), 0);
    std::string text = "old";
    EXPECT_FALSE(ReadWholeFile("E:\\pipe.hxf", text));  // must not hang
    // A failed read empties the output string instead of leaving "old" in it.
    EXPECT_EQ(text, "");
    EXPECT_FALSE(ReadWholeFile("E:\\", text));
    EXPECT_FALSE(ReadWholeFile("E:\\missing", text));
    EXPECT_FALSE(ReadWholeFile("G:\\missing", text));
    EXPECT_FALSE(ReadWholeFile("", text));
}

TEST(FilesTest, WriteReplacesInOnePieceAndLeavesNoTemporaryFile) {
    test::TestPrefix prefix;
    const std::string drive = prefix.AddDrive('c');
    ASSERT_TRUE(WriteWholeFile("C:\\settings.ini", "first\r\n"));
    ::chmod((drive + "/settings.ini").c_str(), 0640);
    ASSERT_TRUE(WriteWholeFile("C:\\settings.ini", "second\r\n"));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(drive + "/settings.ini", text));
    EXPECT_EQ(text, "second\r\n");
    struct stat st;
    ASSERT_EQ(::stat((drive + "/settings.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file keeps its permissions

    // A missing folder: the write fails and the folder stays as it was.
    EXPECT_FALSE(WriteWholeFile("C:\\nofolder\\x.ini", "x"));
    EXPECT_FALSE(WriteWholeFile("C:\\", "x"));
    EXPECT_FALSE(WriteWholeFile("K:\\x.ini", "x"));
    // Only settings.ini may remain: the three failed writes must leave no temporary file in the
    // drive folder.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(drive)) {
        EXPECT_EQ(entry.path().filename(), "settings.ini");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(FilesTest, WriteThroughALinkReplacesTheLinkedFile) {
    test::TestPrefix prefix;
    const std::string drive = prefix.AddDrive('c');
    fs::create_directories(drive + "/real");
    test::TestPrefix::WriteFile(drive + "/real/settings.ini", "old");
    fs::create_symlink(drive + "/real/settings.ini", drive + "/settings.ini");
    ASSERT_TRUE(WriteWholeFile("C:\\settings.ini", "new"));
    // The link stays a link and only its target receives the new content.
    EXPECT_TRUE(fs::is_symlink(drive + "/settings.ini"));
    std::string text;
    ASSERT_TRUE(ReadWholeFile(drive + "/real/settings.ini", text));
    EXPECT_EQ(text, "new");
}

TEST(FilesTest, WriteOverAFolderFailsAndKeepsIt) {
    test::TestPrefix prefix;
    const std::string drive = prefix.AddDrive('c');
    fs::create_directories(drive + "/target/inner");
    EXPECT_FALSE(WriteWholeFile("C:\\target", "x"));
    EXPECT_TRUE(fs::is_directory(drive + "/target/inner"));
    // A single entry shows the refused write left no temporary file beside the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(drive), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace vessilo
