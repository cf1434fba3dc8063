/*
 * Tests the drive functions against a test prefix whose drive letters come from AddDrive or Link.
 * PresentDrives lists the letters that lead to a folder, in upper case. ListFolder replaces a
 * vector's contents with the root entries matching a wildcard, and MatchesPattern ignores case.
 * FirstHistoryFile chains them the way the scan does.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/platform/test_prefix.h"

namespace vessilo {
namespace {

namespace fs = std::filesystem;

// What the history-file scan does with these interfaces: the first file (not folder)
// matching the pattern in the root of the first drive that has one.
std::string FirstHistoryFile() {
    // One vector is reused for every drive. ListFolder replaces its contents and leaves it empty
    // on failure, so nothing from an earlier drive is returned.
    std::vector<FolderEntry> entries;
    for (char letter : PresentDrives()) {
        const std::string root = std::string(1, letter) + ":\\";
        if (!ListFolder(root, "*.hxf", entries)) continue;
        for (const FolderEntry& entry : entries) {
            if (!entry.isFolder) return root + entry.name;
        }
    }
    return "";
}

TEST(DrivesTest, ScanFindsTheFirstHistoryFileIgnoringFoldersAndSubfolders) {
    test::TestPrefix prefix;
    const std::string c = prefix.AddDrive('c');
    const std::string d = prefix.AddDrive('d');
    const std::string e = prefix.AddDrive('e');
    prefix.Link(prefix.Root() + "/nowhere", "f:");  // dangling: no drive
    fs::create_directories(c + "/folder.HXF");      // a folder that matches
    fs::create_directories(d + "/deep");
    test::TestPrefix::WriteFile(d + "/deep/sub.hxf", "x");  // only roots are searched
    test::TestPrefix::WriteFile(d + "/notes.hxf.txt", "x");
    test::TestPrefix::WriteFile(e + "/Zeta.hxf", "x");
    test::TestPrefix::WriteFile(e + "/HISTORY.HXF", "x");
    ASSERT_EQ(::mkfifo((e + "/a_pipe.hxf").c_str(), 0600), 0);  // neither file nor folder

    // Lower-case letters given to AddDrive come back in upper case, and f:, whose link target is
    // missing, is left out.
    EXPECT_EQ(PresentDrives(), (std::vector<char>{'C', 'D', 'E'}));
    // C holds only a matching folder and D has no match in its root, so the scan reaches E. There
    // the pipe is left out and HISTORY.HXF lists ahead of Zeta.hxf.
    EXPECT_EQ(FirstHistoryFile(), "E:\\HISTORY.HXF");

    std::vector<FolderEntry> entries;
    ASSERT_TRUE(ListFolder("C:\\", "*.hxf", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "folder.HXF");
    EXPECT_TRUE(entries[0].isFolder);

    ASSERT_TRUE(ListFolder("E:\\", "*.hxf", entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "Zeta.hxf");
    EXPECT_FALSE(entries[1].isFolder);
}

TEST(DrivesTest, UnreadableAndMissingDrivesArePassedOver) {
    test::TestPrefix prefix;
    // The target path does not exist, so a: is never listed.
    prefix.Link("/proc/self/fdinfo/999999", "a:");  // a drive without a medium
    const std::string f = prefix.AddDrive('f');
    test::TestPrefix::WriteFile(f + "/x.hxf", "x");
    test::TestPrefix::WriteFile(prefix.Root() + "/plainfile", "x");
    prefix.Link(prefix.Root() + "/plainfile", "g:");  // not a folder

    EXPECT_EQ(PresentDrives(), (std::vector<char>{'F'}));
    // The stale entry lets the next checks show that a failed listing clears the vector.
    std::vector<FolderEntry> entries{{"stale", false}};
    EXPECT_FALSE(ListFolder("A:\\", "*.hxf", entries));
    EXPECT_TRUE(entries.empty());
    // B: was never created and G: leads to a plain file; both listings fail.
    EXPECT_FALSE(ListFolder("B:\\", "*.hxf", entries));
    EXPECT_FALSE(ListFolder("G:\\", "*.hxf", entries));
    EXPECT_EQ(FirstHistoryFile(), "F:\\x.hxf");
}

TEST(DrivesTest, PatternsMatchWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // .hxf matches *.hxf, so a star may match nothing. noext matches *.*, so the dot is optional.
    // An empty pattern matches no name. The last case must be false although its stars can split
    // the run of a's in many ways.
    const Case cases[] = {
        {"h.hxf", "*.hxf", true},
        {"H.HXF", "*.hxf", true},
        {"a.b.hxf", "*.hxf", true},
        {".hxf", "*.hxf", true},
        {"h.hxf.bak", "*.hxf", false},
        {"hhxf", "*.hxf", false},
        {"h.hx", "*.hxf", false},
        {"anything", "*", true},
        {"noext", "*.*", true},
        {"ab.hxf", "??.hxf", true},
        {"abc.hxf", "??.hxf", false},
        {"\xC4RZTE.HXF", "\xE4rzte.hxf", true},
        {"x", "", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

}  // namespace
}  // namespace vessilo
