// The history import with the real library: a named file (device 1000), the drive scan
// (device 157), refused and missing files, and cancel.

#include "core/importers/history/history_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/frame/program_state.h"
#include "core/importers/history/history_file_reader.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "core/text/text_walker.h"
#include "tests/equipment/hxf_builder/demo_file.h"
#include "tests/equipment/hxf_builder/hxf_builder.h"
#include "tests/history_import/import_fixture.h"
#include "tests/history_import/test_prefix.h"

namespace vessilo {
namespace {

// Records of the answer that carry a date (history and alarm records), in answer order.
std::vector<std::string> DatedRecords(const std::string& answer) {
    std::vector<std::string> dated;
    const std::vector<std::string_view> lines = SplitTerminated(answer, '\r');
    // The first three lines are skipped; of the rest, only lines whose second |-separated field
    // (the date) is set count as dated.
    for (size_t k = 3; k < lines.size(); ++k) {
        if (!Field(lines[k], 2, "|").empty()) dated.emplace_back(lines[k]);
    }
    return dated;
}

// One day, 2026-03-02, with a basal rate at 08:00 and 10:30, a glucose value at 09:00 and a bolus
// at 09:05.
hxf::HxfFile SmallDay() {
    hxf::HxfFile file;
    file.Day(2026, 3, 2);
    file.Basal("08:00:00", 100);
    file.Glucose("09:00:00", 120);
    file.Bolus("09:05:00", 250);
    file.Basal("10:30:00", 80);
    return file;
}

class HistoryImport : public test::ImportFixture {};

TEST_F(HistoryImport, NamedFileGivesRecordsOldestFirstAndTheHeader) {
    const std::string path = prefix.Folder("files") + "/day.hxf";
    test::WriteFile(path, SmallDay().Build());
    session.device = 1000;
    const std::string answer = ImportAnswer(path);

    const std::string header = Field(answer, 1, "\r");
    EXPECT_EQ(Field(header, 1, "|"), "TRANSFER OK");
    EXPECT_EQ(GetKeyValue("METERNAME", header, "^"), "nuvaro Vessilo (File)");
    EXPECT_EQ(GetKeyValue("METERTYPE", header, "^"), "1000");
    EXPECT_EQ(GetKeyValue("COM", header, "^"), "SOURCE=" + path);
    EXPECT_EQ(GetKeyValue("CONTAINEDDATA", header, "^"), "PUMP BASERATE~PUMP BOLUS~GLUCOSE~");
    // Every record made is counted, the download record included; then one empty line.
    const int lines = Count(answer, "\r");
    // The RECORDS value is the count of '\r'-ended lines minus four.
    EXPECT_EQ(GetKeyValue("RECORDS", header, "^"), IntegerText(lines - 4));
    EXPECT_EQ(Right(answer, 2), std::string("\r\r"));

    const std::vector<std::string> dated = DatedRecords(answer);
    ASSERT_EQ(dated.size(), 5u);
    // The comparison starts at the fourth character. Basal 100 shows as 1.00 units, and 150.00 is
    // the minutes from 08:00 to 10:30.
    EXPECT_EQ(Mid(dated[0], 4, 100), "|02032026|080000|1.00|||15|||150.00|||||IU|");
    // The glucose record carries its time as HHMM, unlike the HHMMSS of the pump records.
    EXPECT_EQ(Mid(dated[1], 4, 100), "|02032026|0900|120|||1||||||||MG/DL|");
    EXPECT_EQ(Mid(dated[2], 4, 100), "|02032026|090500|2.50|||14|||||STANDARD_BOLUS|||IU|");
    // The last basal rate, still running at download, is marked DOWNLOAD and has 0 where the first
    // had its duration.
    EXPECT_EQ(Mid(dated[3], 4, 100), "|02032026|103000|0.80|||15|||0|DOWNLOAD||||IU|");
    // The extra download record follows with the time of the last record, 10:30.
    EXPECT_EQ(Mid(dated[4], 4, 100), "|02032026|103000|0|||15||||DOWNLOAD||||IU|");
}

TEST_F(HistoryImport, DriveScanFindsTheFileInTheFirstDriveRootThatHasOne) {
    const std::string c = prefix.Folder("c");
    const std::string d = prefix.Folder("d");
    const std::string e = prefix.Folder("e");
    const std::string f = prefix.Folder("f");
    prefix.LinkDrive('c', c);
    prefix.LinkDrive('d', d);
    prefix.LinkDrive('e', e);
    prefix.LinkDrive('f', f);
    // Not found: a history file below the root, and a folder whose name matches.
    std::filesystem::create_directories(c + "/backup");
    test::WriteFile(c + "/backup/old.hxf", SmallDay().Build());
    // A folder named like a history file in D's root is not taken for one.
    std::filesystem::create_directories(d + "/folder.hxf");
    // The upper-case .HXF extension still matches, and E is the first root holding a file.
    test::WriteFile(e + "/Week.HXF", SmallDay().Build());
    // F's file is never opened, because the scan ends at E.
    test::WriteFile(f + "/other.hxf", {1, 2, 3});
    session.device = 157;

    const std::string answer = ImportHistory(session, "");
    EXPECT_EQ(Field(answer, 1, "|"), "TRANSFER OK");
    // The source is shown with its drive letter, E:\Week.HXF, and not the folder that drive letter
    // is linked to.
    EXPECT_EQ(GetKeyValue("COM", answer, "^"), "SOURCE=E:\\Week.HXF");
    EXPECT_EQ(GetKeyValue("METERNAME", answer, "^"), "nuvaro Vessilo");
    EXPECT_EQ(GetKeyValue("METERTYPE", answer, "^"), "157");
    // Drives A and B are not linked but are still searched, one status line each, before C to E.
    const std::vector<std::string> expected = {
        "Searching Vessilo (A:\\)", "Searching Vessilo (B:\\)", "Searching Vessilo (C:\\)",
        "Searching Vessilo (D:\\)", "Searching Vessilo (E:\\)", "Vessilo found on E:\\"};
    ASSERT_GE(status.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(status.begin(), status.begin() + 6), expected);
}

TEST_F(HistoryImport, DriveScanWithoutAFileOrCancelledFindsNothing) {
    EXPECT_EQ(ImportHistory(session, ""), "NOT FOUND");
    // With no drive holding a file, all 26 letters A to Z are searched.
    EXPECT_EQ(status.size(), 26u);
    EXPECT_EQ(status.back(), "Searching Vessilo (Z:\\)");

    // Cancel while drive C is looked at: the scan ends there, before E.
    const std::string e = prefix.Folder("e");
    prefix.LinkDrive('e', e);
    test::WriteFile(e + "/week.hxf", SmallDay().Build());
    status.clear();
    int dispatches = 0;
    frame.onDispatch = [&] {
        // The third dispatch cancels, so the last drive searched is C and the file on E is never
        // reached.
        if (++dispatches == 3) frame.Cancel();
    };
    EXPECT_EQ(ImportHistory(session, ""), "NOT FOUND");
    EXPECT_EQ(status.back(), "Searching Vessilo (C:\\)");
}

TEST_F(HistoryImport, FilesTheLibraryRefuses) {
    const std::string folder = prefix.Folder("files");
    hxf::HxfFile otherProduct = SmallDay();
    otherProduct.product = "Tessaro";
    test::WriteFile(folder + "/other.hxf", otherProduct.Build());
    test::WriteFile(folder + "/empty.hxf", {});
    test::WriteFile(folder + "/text.hxf", {'h', 'e', 'l', 'l', 'o', '\n'});
    session.device = 1000;
    // A different product, an empty file, plain text and a missing path all give the same parsing
    // error.
    for (const std::string name : {"other.hxf", "empty.hxf", "text.hxf", "missing.hxf"}) {
        EXPECT_EQ(ImportHistory(session, folder + "/" + name), "ERROR|PARSING ERROR") << name;
    }
    // A folder given as the file.
    EXPECT_EQ(ImportHistory(session, folder), "ERROR|PARSING ERROR");
}

TEST_F(HistoryImport, UnsupportedFormatRevisionGivesTheHeaderAlone) {
    hxf::HxfFile file = SmallDay();
    // Revision 0.1.6 is not accepted: the answer is the header line alone, with zero records and
    // no contained data.
    file.hxfRevision = {0, 1, 6};
    const std::string path = prefix.Folder("files") + "/new.hxf";
    test::WriteFile(path, file.Build());
    const std::string answer = ImportHistory(session, path);
    EXPECT_EQ(Count(answer, "\r"), 1) << answer;
    EXPECT_EQ(GetKeyValue("RECORDS", answer, "^"), "0");
    EXPECT_EQ(GetKeyValue("CONTAINEDDATA", answer, "^"), "");
}

TEST_F(HistoryImport, CancelWhileLinesAreMapped) {
    const std::string path = prefix.Folder("files") + "/week.hxf";
    test::WriteFile(path, hxf::DemoWeek().Build());
    int dispatches = 0;
    frame.onDispatch = [&] {
        if (++dispatches == 2) frame.Cancel();
    };
    EXPECT_EQ(ImportHistory(session, path), "CANCELLED");
    // Exactly two dispatches show that mapping stops at the one that cancelled.
    EXPECT_EQ(dispatches, 2);
}

TEST_F(HistoryImport, TheLibraryIsLoadedAfreshForEveryImport) {
    const std::string path = prefix.Folder("files") + "/week.hxf";
    test::WriteFile(path, hxf::DemoWeek().Build());
    const std::string first = ImportAnswer(path);
    const std::string second = ImportAnswer(path);
    EXPECT_EQ(Field(first, 1, "|"), "TRANSFER OK");
    // A second import of the same file gives an identical answer, and the reader returns the same
    // lines on each read.
    EXPECT_EQ(first, second);
    EXPECT_EQ(ReadHistoryFile(path).lines.Joined('\r'), ReadHistoryFile(path).lines.Joined('\r'));
}

}  // namespace
}  // namespace vessilo
