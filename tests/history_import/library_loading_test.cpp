// The history import when the library cannot be loaded or does not behave: this program
// lies in a folder of its own, beside no library or beside a stand-in (see CMakeLists.txt).

#include <gtest/gtest.h>

#include <string>

#include "core/importers/history/history_file_reader.h"
#include "core/importers/history/history_import.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"
#include "tests/history_import/test_prefix.h"

namespace vessilo {
namespace {

// The library's lines as one text, each ended by CR, or why there were none.
[[maybe_unused]] std::string ReadHistoryText(const std::string& path) {
    // ReadHistoryFile hands back either a failure text or the lines; a non-empty failure wins, so
    // one string comparison covers both an "ERROR|..." result and the joined content.
    const HistoryFileRead read = ReadHistoryFile(path);
    return read.failure.empty() ? read.lines.Joined('\r') : read.failure;
}

// Each TEST_F below is compiled only under its own LOADER_CASE_ macro, so one build of this
// program runs just the cases for the single library it lies beside.
class LibraryLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        session.headerTemplate =
            "TRANSFER OK|METERNAME=[METERNAME]^METERTYPE=[METERTYPE]^RECORDS=[RECORDS]"
            "^COM=[COM]\rBEGIN DATA";
        session.device = 1000;
        path = prefix.Folder("files") + "/some.hxf";
        // Four bytes are enough for the path to exist; cases that need an empty or missing file
        // overwrite the file or add a suffix to the path.
        test::WriteFile(path, {1, 2, 3, 4});
    }
    // The answer with the records it left in the session written after it as their lines.
    std::string ImportAnswer() {
        std::string answer = ImportHistory(session, path);
        session.importRecords.AppendText(answer);
        return answer;
    }

    test::TestPrefix prefix;
    RunFrame frame;
    ImportSession session{frame};
    std::string path;
};

#if defined(LOADER_CASE_nolib)
TEST_F(LibraryLoading, NoLibraryBesideTheProgramOrOnTheLibraryPath) {
    EXPECT_EQ(ReadHistoryText(path), "ERROR|NODLL");
    EXPECT_EQ(ImportHistory(session, path), "ERROR|NODLL");
    // Even with no library to load, an empty path gives NOFILE rather than NODLL.
    EXPECT_EQ(ReadHistoryText(""), "ERROR|NOFILE");
}
#elif defined(LOADER_CASE_nospecify)
TEST_F(LibraryLoading, LibraryWithoutSpecifyInputFile) {
    EXPECT_EQ(ImportHistory(session, path), "ERROR|UNKNOWN FILE");
}
#elif defined(LOADER_CASE_nonext)
TEST_F(LibraryLoading, LibraryWithoutGetNextRecordGivesTheHeaderAlone) {
    const std::string answer = ImportHistory(session, path);
    EXPECT_EQ(Field(answer, 1, "|"), "TRANSFER OK");
    // The header template ends in "\rBEGIN DATA", so exactly one CR means no record line followed
    // it.
    EXPECT_EQ(Count(answer, "\r"), 1);
    EXPECT_EQ(GetKeyValue("RECORDS", answer, "^"), "0");
}
#elif defined(LOADER_CASE_longline)
TEST_F(LibraryLoading, LineTooLongForTheBufferEndsTheReadingAndIsKeptCut) {
    const std::string text = ReadHistoryText(path);
    // The line too long for the buffer stops the reading but is still kept, cut to 1022
    // characters, so there are two lines in all.
    ASSERT_EQ(Count(text, "\r"), 2);
    EXPECT_EQ(Field(text, 1, "\r"), "User Setting\tLANGUAGE\tGerman");
    EXPECT_EQ(Field(text, 2, "\r").size(), 1022u);

    const std::string answer = ImportAnswer();
    EXPECT_EQ(GetKeyValue("RECORDS", answer, "^"), "2");
    const std::string longRecord = Field(answer, 4, "\r");
    EXPECT_EQ(GetRecordField(longRecord, 10, "|", ""), "LONG");
    // The record's field 4 is 18 characters shorter than the cut line: 1022 − 18 = 1004.
    EXPECT_EQ(GetRecordField(longRecord, 4, "|", "").size(), 1022u - 18u);
}

TEST_F(LibraryLoading, EmptyOrMissingFileIsRefusedByTheLibrary) {
    test::WriteFile(path, {});
    EXPECT_EQ(ImportHistory(session, path), "ERROR|PARSING ERROR");
    // An empty file and a file that does not exist are both refused inside the library, with the
    // same answer.
    EXPECT_EQ(ImportHistory(session, path + ".missing"), "ERROR|PARSING ERROR");
}
#elif defined(LOADER_CASE_endless)
TEST_F(LibraryLoading, ALibraryThatNeverEndsIsStoppedAfterAMillionLines) {
    const std::string text = ReadHistoryText(path);
    // The reading stops at exactly 1,000,000 lines, and each line ends in CR, so the CR count
    // equals that limit.
    EXPECT_EQ(Count(text, "\r"), 1000000);
    EXPECT_EQ(Field(text, 1, "\r"), "Insulin Summary\t3/2/2026");
}
#elif defined(LOADER_CASE_stale)
TEST_F(LibraryLoading, AnEndWithoutAnEmptyBufferDoesNotRepeatTheLastLine) {
    EXPECT_EQ(ReadHistoryText(path), "User Setting\tLANGUAGE\tGerman\r\r");
    // The line was read once, so only one record counts toward RECORDS.
    EXPECT_EQ(GetKeyValue("RECORDS", ImportHistory(session, path), "^"), "1");
}
#endif

}  // namespace
}  // namespace vessilo
