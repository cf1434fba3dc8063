// The export step: where the host import file goes, its name, and what happens when it
// cannot be written. The transfer results come from the real library and transfer run.

#include "core/host_import/export_transfer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/format/date.h"
#include "core/frame/transfer_run.h"
#include "core/importers/history/history_import.h"
#include "core/text/text_ops.h"
#include "tests/equipment/hxf_builder/demo_file.h"
#include "tests/history_import/import_fixture.h"
#include "tests/history_import/test_prefix.h"

namespace vessilo {
namespace {

class ExportStep : public test::ImportFixture {
  protected:
    void SetUp() override {
        ImportFixture::SetUp();
        // Pinning the clock makes every export name start with 05012011140309 (day, month, year,
        // hour, minute, second of 2011-01-05 14:03:09), which the tests below expect.
        SetFixedNow(MakeDate(2011, 1, 5, 14, 3, 9));
        request.editionKey = "HELVOR5";
        request.fileNumber = 42;
        importDir = prefix.Folder("import");
        const std::string path = prefix.Folder("files") + "/week.hxf";
        test::WriteFile(path, hxf::DemoWeek().Build());
        transfer.status = TransferStatus::kRead;
        // The block to export is the real answer of importing the demo week, so the export tests
        // run on a complete transfer and not on a hand-made string.
        transfer.block = CompleteTransferAnswer(ImportHistory(session, path));
        // The records are moved out of the session, so the session no longer holds them once the
        // transfer does.
        transfer.records = std::move(session.importRecords);
    }
    void TearDown() override {
        SetFixedNow(kInvalidDate);
        ImportFixture::TearDown();
    }

    // Writes a registry file with a machine-wide import folder and a per-user one; an empty
    // argument leaves that section out entirely.
    void Registry(const std::string& machineDir, const std::string& userDir) {
        std::string body;
        if (!machineDir.empty()) {
            body +=
                "[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n\"path\"=\"/opt/h5\"\r\n"
                "\"importdir\"=\"" +
                machineDir + "\"\r\n\r\n";
        }
        if (!userDir.empty()) {
            body += "[HKEY_CURRENT_USER\\Software\\Norvantis\\HELVOR5]\r\n\"importdir\"=\"" +
                    userDir + "\"\r\n\r\n";
        }
        prefix.WriteRegistry(body);
    }

    std::string importDir;
    HostFileRequest request;
    TransferResult transfer;
};

TEST_F(ExportStep, WritesTheTransferIntoTheHostsImportFolder) {
    Registry(importDir, "");
    const ExportOutcome outcome = ExportTransfer(transfer, request, frame);
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Written);
    // The returned path joins folder and name with a backslash, while the file itself is read back
    // below through the same folder with a forward slash.
    EXPECT_EQ(outcome.path, importDir + "\\05012011140309.00042");
    EXPECT_EQ(test::FolderNames(importDir), std::vector<std::string>{"05012011140309.00042"});

    const std::string file = test::ReadFile(importDir + "/05012011140309.00042");
    // rfind with position 0 is a starts-with check: the file must open with the glucose section
    // and its column line.
    EXPECT_EQ(file.rfind("[GLUCOSE]\r\n0=DDMMYYYY|HHMM|BG|", 0), 0u);
    for (const char* section : {"\r\n[INTAKES]\r\n", "\r\n[IP]\r\n", "\r\n[EVENTS]\r\n",
                                "\r\n[METERSETTINGS]\r\n", "Import From=nuvaro Vessilo (File)\r\n",
                                "Date of Import=05012011\r\nTime of Import=1403\r\n"}) {
        EXPECT_NE(file.find(section), std::string::npos) << section;
    }
    // The demo week's transfer must produce no alarm section in the exported file.
    EXPECT_EQ(file.find("[ALARM]"), std::string::npos);
}

// A file the host has not read yet is never replaced: the next export in the same second
// takes the next second's name, and a link bearing the name is neither followed nor removed.
TEST_F(ExportStep, ATakenNameMovesTheFileToTheNextFreeSecond) {
    Registry(importDir, "");
    ASSERT_EQ(ExportTransfer(transfer, request, frame).kind, ExportOutcome::Kind::Written);
    const std::string firstFile = test::ReadFile(importDir + "/05012011140309.00042");

    const std::string outside = prefix.Folder("outside") + "/victim";
    test::WriteFile(outside, std::vector<uint8_t>{'k', 'e', 'e', 'p'});
    // The names for seconds 10, 11 and 12 are taken by a link to a file outside, a dangling link
    // and a folder, so seconds 09 to 12 are all occupied and 13 is the first free name.
    std::filesystem::create_symlink(outside, importDir + "/05012011140310.00042");
    std::filesystem::create_symlink(importDir + "/nowhere", importDir + "/05012011140311.00042");
    std::filesystem::create_directories(importDir + "/05012011140312.00042");

    // Changing the block makes the second export distinguishable from the first by its Import From
    // line.
    transfer.block = ReplaceAll(transfer.block, "nuvaro Vessilo", "Again");
    const ExportOutcome outcome = ExportTransfer(transfer, request, frame);
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Written);
    EXPECT_EQ(outcome.path, importDir + "\\05012011140313.00042");
    EXPECT_EQ(test::ReadFile(importDir + "/05012011140309.00042"), firstFile);
    EXPECT_NE(test::ReadFile(importDir + "/05012011140313.00042").find("Import From=Again"),
              std::string::npos);
    EXPECT_EQ(test::ReadFile(outside), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(importDir + "/05012011140310.00042"));
    // The dangling link was not followed: its target was never created.
    EXPECT_FALSE(std::filesystem::exists(importDir + "/nowhere"));
    EXPECT_EQ(test::FolderNames(importDir),
              (std::vector<std::string>{"05012011140309.00042", "05012011140310.00042",
                                        "05012011140311.00042", "05012011140312.00042",
                                        "05012011140313.00042"}));
}

// What a run killed while writing leaves behind is removed by the next; the temporary files
// of a process still running, and files that are not the program's, stay.
TEST_F(ExportStep, StaleTemporaryFilesOfEndedRunsAreRemoved) {
    Registry(importDir, "");
    // The buffer is zeroed and gethostname gets one byte less, so the name stays terminated even
    // if it is cut off.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // The child exits at once and is reaped, so its pid belongs to a process that has ended, which
    // marks the temporary file named after it as stale.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string stale =
        "~vessilo-" + std::string(host) + "-" + std::to_string(ended) + "-AbC123.tmp";
    const std::string running =
        "~vessilo-" + std::string(host) + "-" + std::to_string(::getpid()) + "-XyZ789.tmp";
    for (const std::string& name : {stale, running, std::string("~other.tmp")}) {
        test::WriteFile(importDir + "/" + name, std::vector<uint8_t>{'x'});
    }
    ASSERT_EQ(ExportTransfer(transfer, request, frame).kind, ExportOutcome::Kind::Written);
    // Only the stale file is gone: the one carrying this process's own pid and the one not
    // following the ~vessilo-host-pid pattern stay.
    EXPECT_EQ(test::FolderNames(importDir),
              (std::vector<std::string>{"05012011140309.00042", "~other.tmp", running}));
}

TEST_F(ExportStep, TheUsersImportFolderComesFirst) {
    const std::string userDir = prefix.Folder("user-import");
    // The trailing backslash is escaped in the registry file.
    Registry(importDir, userDir + "\\\\");
    EXPECT_EQ(ExportTransfer(transfer, request, frame).path, userDir + "\\05012011140309.00042");
    EXPECT_EQ(test::FolderNames(userDir).size(), 1u);
    // With a user folder set, the machine folder stays empty.
    EXPECT_TRUE(test::FolderNames(importDir).empty());
}

TEST_F(ExportStep, WithoutAnImportFolderNothingIsWritten) {
    Registry("", "");
    const ExportOutcome outcome = ExportTransfer(transfer, request, frame);
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::NoFolder);
    EXPECT_EQ(outcome.path, "");
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "Export to: HELVOR");
}

TEST_F(ExportStep, AFolderThatCannotBeWrittenLeavesNoFileBehind) {
    // A folder that does not exist: the system's reason comes with the failure.
    Registry(importDir + "/missing", "");
    ExportOutcome outcome = ExportTransfer(transfer, request, frame);
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::WriteFailed);
    EXPECT_EQ(outcome.reason, "No such file or directory");
    EXPECT_TRUE(test::FolderNames(importDir).empty());

    // A disk that takes only a few bytes per file: nothing partial and no temporary stays.
    Registry(importDir, "");
    // With SIGXFSZ ignored, passing the size limit makes the write fail with EFBIG ("File too
    // large") instead of ending the test process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    ::getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    // A 100-byte limit is far below the size of the exported file, so the write fails part-way.
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    outcome = ExportTransfer(transfer, request, frame);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::WriteFailed);
    EXPECT_EQ(outcome.reason, "File too large");
    // Neither the partial file nor its temporary remains in the folder.
    EXPECT_TRUE(test::FolderNames(importDir).empty());
}

TEST_F(ExportStep, AFailedTransferIsNotExported) {
    Registry(importDir, "");
    // Resetting the transfer leaves no block, so only the not-found status and failure text reach
    // the export.
    transfer = TransferResult();
    transfer.status = TransferStatus::kNotFound;
    transfer.failure = "NOT FOUND";
    EXPECT_EQ(ExportTransfer(transfer, request, frame).kind, ExportOutcome::Kind::Refused);
    EXPECT_TRUE(test::FolderNames(importDir).empty());
}

// The file number becomes exactly five characters: 0 gives 00000, 123456 keeps its first five
// digits 12345, and -7 is zero-padded on the left to 000-7; the folder is prepended as given.
TEST(HostImportFileName, MomentAndPaddedFileNumber) {
    const DateValue moment = MakeDate(2011, 1, 5, 14, 3, 9);
    EXPECT_EQ(HostImportFileName("C:\\imp\\", 42, moment), "C:\\imp\\05012011140309.00042");
    EXPECT_EQ(HostImportFileName("", 0, moment), "05012011140309.00000");
    EXPECT_EQ(HostImportFileName("", 123456, moment), "05012011140309.12345");
    EXPECT_EQ(HostImportFileName("", -7, moment), "05012011140309.000-7");
}

}  // namespace
}  // namespace vessilo
