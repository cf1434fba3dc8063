// Faults of the import path met through the real programs: the batch importer as a process
// (with the real library beside it) and the history import through the real loader.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/frame/transfer_run.h"
#include "core/importers/history/history_import.h"
#include "core/text/list_ops.h"
#include "tests/equipment/hxf_builder/demo_file.h"
#include "tests/history_import/test_prefix.h"

namespace vessilo {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

// Runs the batch importer built beside this test (VESSILO_IMPORT_PROGRAM) with its
// standard error joined to standard output.
Outcome RunBatch(const std::string& arguments) {
    Outcome outcome;
    const std::string command =
        std::string("'") + VESSILO_IMPORT_PROGRAM + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

class ImportFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        importFolder_ = prefix_.Folder("import");
        prefix_.WriteRegistry(
            "[HKEY_CURRENT_USER\\software\\norvantis\\helvor5]\r\n\"importdir\"=\"" +
            importFolder_ + "\"\r\n");
    }
    test::TestPrefix prefix_;
    std::string importFolder_;
};

// A 3 GB file used to be read whole for every COM port; it is refused by its size at once.
TEST_F(ImportFaults, HugeHistoryFileIsRefusedWithoutBeingRead) {
    const std::string huge = prefix_.Folder("files") + "/huge.hxf";
    FILE* file = std::fopen(huge.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(::ftruncate(::fileno(file), int64_t{3} << 30), 0);  // sparse: no disk used
    std::fclose(file);
    const Outcome outcome = RunBatch("HELVOR5 3 " + Quoted(huge));
    EXPECT_EQ(outcome.status, 1) << outcome.out;
    EXPECT_NE(outcome.out.find("not a controller history file"), std::string::npos) << outcome.out;
    EXPECT_TRUE(test::FolderNames(importFolder_).empty());
}

// "^", "|", "=" and line ends in the history file's path stay inside the COM value: they can
// neither add header keys nor cut COM short.
TEST_F(ImportFaults, SeparatorsInThePathStayInsideTheSourceValue) {
    const std::string folder = prefix_.Folder("odd^CORRUPTED=1|x");
    const std::string path = folder + "/week.hxf";
    test::WriteFile(path, hxf::DemoWeek().Build());
    const Outcome outcome = RunBatch("HELVOR5 4 " + Quoted(path));
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::vector<std::string> names = test::FolderNames(importFolder_);
    ASSERT_EQ(names.size(), 1u);
    const std::string text = test::ReadFile(importFolder_ + "/" + names[0]);
    EXPECT_EQ(text.find("\nCORRUPTED="), std::string::npos) << text;
    const std::string expected = "COM=SOURCE=" + prefix_.Root() + "/odd CORRUPTED 1 x/week.hxf\r\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// Damaged records and a library that stops part-way leave the transfer with what was read and
// with the count of what was not.
TEST_F(ImportFaults, DamagedRecordsAreCountedAsUnread) {
    hxf::HxfFile file = hxf::DemoWeek();
    ASSERT_GE(file.history.size(), 6u);
    file.history[2].status = 4;  // CRC
    file.history[4].status = 3;  // EEPROM
    const std::string path = prefix_.Folder("files") + "/damaged.hxf";
    test::WriteFile(path, file.Build());
    RunFrame frame;
    ImportSession session(frame);
    session.headerTemplate = HeaderTemplate();
    session.device = 1000;
    const std::string answer = ImportHistory(session, path);
    ASSERT_EQ(answer.rfind("TRANSFER OK", 0), 0u) << answer.substr(0, 200);
    // The library stops at the damaged day ("Stop" as its last line): at least that is unread.
    EXPECT_GE(session.unreadRecords, 1);
    EXPECT_GT(session.expectedRecords, session.unreadRecords);

    test::WriteFile(path, hxf::DemoWeek().Build());
    session.unreadRecords = session.expectedRecords = 0;
    ImportHistory(session, path);
    EXPECT_EQ(session.unreadRecords, 0);
    EXPECT_EQ(session.expectedRecords, 0);
}

}  // namespace
}  // namespace vessilo
