/*
 * Exercises the Win32 file helpers, each test on its own temporary folder: whole-file writing,
 * replacing and reading, failures that leave nothing behind, placing a new file under the first
 * free name, path checks against the present drives, drive lists, folder listings and wildcard
 * matching. Names lists a folder through ListFolder and is how the tests check that no temporary
 * file was left.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "tests/windows/temp_folder.h"

namespace vessilo {
namespace {

// Names in the folder, temporary files included: a write must leave none behind.
std::vector<std::string> Names(const test::TempFolder& folder) {
    std::vector<FolderEntry> entries;
    // The "*" pattern lists every entry, so a leftover temporary file would show up here.
    EXPECT_TRUE(ListFolder(folder.Path(), "*", entries));
    std::vector<std::string> names;
    for (const FolderEntry& e : entries) names.push_back(e.name);
    return names;
}

TEST(Win32Files, WholeFileWrittenReplacedAndRead) {
    test::TempFolder folder;
    // The name is in Windows-1252; the end of the test checks that it reached the file system as
    // the matching wide character.
    const std::string file = folder.Path() + "\\\xC4rzte.imp";  // a Windows-1252 name
    EXPECT_FALSE(FileExists(file));
    // A missing file reports size -1, unlike the 0 of the empty file checked below.
    EXPECT_EQ(FileSize(file), -1);
    std::string bytes;
    EXPECT_FALSE(ReadWholeFile(file, bytes));

    // Ten bytes including CR LF, a NUL and 0xFF, built with an explicit length so the NUL does not
    // end the string; the read must give them back unchanged.
    const std::string first("line 1\r\n\0\xFF", 10);
    ASSERT_TRUE(WriteWholeFile(file, first));
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, first);
    ASSERT_TRUE(WriteWholeFile(file, "second"));
    std::vector<uint8_t> raw;
    ASSERT_TRUE(ReadWholeFile(file, raw));
    EXPECT_EQ(std::string(raw.begin(), raw.end()), "second");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_EQ(FileSize(file), 6);
    // Writing empty content still leaves a file, now of size 0.
    ASSERT_TRUE(WriteWholeFile(file, ""));
    EXPECT_EQ(FileSize(file), 0);
    // Several writes over the same name leave exactly one entry.
    EXPECT_EQ(Names(folder), std::vector<std::string>{"\xC4rzte.imp"});
    // The name reached the file system as the character it stands for.
    EXPECT_NE(GetFileAttributesW((folder.Wide() + L"\\\u00C4rzte.imp").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

TEST(Win32Files, FailedWriteLeavesNothing) {
    test::TempFolder folder;
    // A missing parent folder, a path ending in a separator and an empty path all fail.
    EXPECT_FALSE(WriteWholeFile(folder.Path() + "\\missing\\x.imp", "data"));
    EXPECT_FALSE(WriteWholeFile(folder.Path() + "\\", "data"));
    EXPECT_FALSE(WriteWholeFile("", "data"));
    // A folder of the same name cannot be replaced by a file.
    ASSERT_TRUE(CreateDirectoryW((folder.Wide() + L"\\taken").c_str(), nullptr));
    EXPECT_FALSE(WriteWholeFile(folder.Path() + "\\taken", "data"));
    // The failed writes left no temporary files: the folder holds only the directory.
    EXPECT_EQ(Names(folder), std::vector<std::string>{"taken"});
    std::string bytes;
    EXPECT_FALSE(ReadWholeFile(folder.Path() + "\\taken", bytes));
    EXPECT_TRUE(FolderExists(folder.Path() + "\\taken"));
    // FolderExists accepts the folder with or without a trailing separator.
    EXPECT_TRUE(FolderExists(folder.Path() + "\\taken\\"));
}

// A new file never replaces one of its names: it takes the first free one, and leaves no
// temporary file, nor does a temporary of an ended process stay after the next write.
TEST(Win32Files, NewFilesTakeTheFirstFreeName) {
    test::TempFolder folder;
    const std::string dir = folder.Path() + "\\";
    ASSERT_TRUE(WriteWholeFile(dir + "n0", "waiting"));
    ASSERT_TRUE(CreateDirectoryW((folder.Wide() + L"\\n1").c_str(), nullptr));
    // A process number no process has: Windows numbers are multiples of 4.
    ASSERT_TRUE(WriteWholeFile(dir + "~vessilo-x", "x"));
    // Renames the file so it looks like the temporary of a process on this computer whose number
    // no Windows process can have; the later listings show that PlaceNewFile removes it.
    ASSERT_TRUE(MoveFileW((folder.Wide() + L"\\~vessilo-x").c_str(),
                          (folder.Wide() + L"\\~vessilo-" + win32::WideFromAnsi([] {
                               char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
                               DWORD size = sizeof name;
                               GetComputerNameA(name, &size);
                               return std::string(name, size);
                           }()) +
                           L"-4294967293-0.tmp")
                              .c_str()));
    // Candidate i maps to "n<i>". Since n0 is a file and n1 a folder, the first free name within 5
    // tries is n2.
    const auto nameFor = [&](int i) { return dir + "n" + std::to_string(i); };
    std::string placed, reason;
    EXPECT_EQ(PlaceNewFile(dir, "new", nameFor, 5, placed, reason), NewFileResult::Placed);
    EXPECT_EQ(placed, dir + "n2");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir + "n0", bytes));
    // The existing n0 keeps its content.
    EXPECT_EQ(bytes, "waiting");
    ASSERT_TRUE(ReadWholeFile(dir + "n2", bytes));
    EXPECT_EQ(bytes, "new");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"n0", "n1", "n2"}));

    // With 3 tries only n0 to n2 are tried, and all are now taken, so nothing is placed.
    EXPECT_EQ(PlaceNewFile(dir, "more", nameFor, 3, placed, reason), NewFileResult::AllTaken);
    // A missing folder counts as a failure rather than "all taken", and it fills in a reason.
    EXPECT_EQ(PlaceNewFile(dir + "missing\\", "x", nameFor, 3, placed, reason),
              NewFileResult::Failed);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"n0", "n1", "n2"}));
}

TEST(Win32Files, PathsArePathsOfThisMachine) {
    // Paths on a present drive and relative paths come back unchanged.
    EXPECT_EQ(NativePath("C:\\h5\\import\\x.imp"), "C:\\h5\\import\\x.imp");
    EXPECT_EQ(NativePath("relative\\x"), "relative\\x");
    const DWORD known = GetLogicalDrives();
    // Searches from Z downwards for a drive letter this machine lacks and checks that both its
    // upper and lower case give an empty path; if all 26 letters are present, nothing is checked.
    for (char letter = 'Z'; letter >= 'A'; --letter) {
        if (known & (1u << (letter - 'A'))) continue;
        EXPECT_EQ(NativePath(std::string(1, letter) + ":\\x.hxf"), "");
        EXPECT_EQ(NativePath(std::string(1, static_cast<char>(letter + 32)) + ":\\x.hxf"), "");
        break;
    }
}

TEST(Win32Drives, PresentDrivesHaveRootFolders) {
    const std::vector<char> drives = PresentDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_NE(std::find(drives.begin(), drives.end(), 'C'), drives.end());
    for (size_t i = 0; i < drives.size(); ++i) {
        EXPECT_TRUE(FolderExists(std::string(1, drives[i]) + ":\\")) << drives[i];
        if (i > 0) {
            // The list must be strictly ascending, so no letter can repeat.
            EXPECT_LT(drives[i - 1], drives[i]);
        }
    }
}

TEST(Win32Drives, FolderListingMatchesWithoutCaseInAFixedOrder) {
    test::TempFolder folder;
    for (const char* name : {"b.HXF", "A.hxf", "c.txt", "\xE4rzte.hxf"}) {
        ASSERT_TRUE(WriteWholeFile(folder.Path() + "\\" + name, "x"));
    }
    ASSERT_TRUE(CreateDirectoryW((folder.Wide() + L"\\d.hxf").c_str(), nullptr));
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder(folder.Path() + "\\", "*.hxf", entries));
    std::vector<std::string> names;
    for (const FolderEntry& e : entries) names.push_back(e.name + (e.isFolder ? "/" : ""));
    // The match ignores case, c.txt is left out, the folder d.hxf is included, and the order
    // ignores case, with the accented name after the plain letters.
    EXPECT_EQ(names, (std::vector<std::string>{"A.hxf", "b.HXF", "d.hxf/", "\xE4rzte.hxf"}));

    ASSERT_TRUE(ListFolder(folder.Path() + "\\d.hxf", "*", entries));
    // An empty folder lists successfully with no entries.
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(ListFolder(folder.Path() + "\\missing", "*", entries));
    // A failed listing still leaves the vector empty.
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(ListFolder("", "*", entries));
}

TEST(Win32Drives, WildcardsIgnoreCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // '?' needs exactly one character, so "a" fails "a?"; '*' spans any run, so "*.h*f" matches
    // "x.hxf" but not "x.hx"; the whole name must match, so "h.hxf.bak" fails "*.hxf".
    const Case cases[] = {
        {"H.HXF", "*.hxf", true},     {"h.hxf.bak", "*.hxf", false},
        {"\xC4.hxf", "\xE4.*", true}, {"ab", "a?", true},
        {"a", "a?", false},           {"anything", "*.*", true},
        {"x.hxf", "*.h*f", true},     {"x.hx", "*.h*f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

}  // namespace
}  // namespace vessilo
