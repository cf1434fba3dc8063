// The export step: where the host import file goes, its name, and what happens when it
// cannot be written. The transfer results come from the real library and transfer run.

#include "core/export/export_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/format/date.h"
#include "core/frame/program_state.h"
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
        SetFixedNow(MakeDate(2011, 1, 5, 14, 3, 9));
        Program().editionKey = "HELVOR5";
        Program().fileNumber = 42;
        importDir = prefix.Folder("import");
        const std::string path = prefix.Folder("files") + "/week.hxf";
        test::WriteFile(path, hxf::DemoWeek().Build());
        Program().transferResult = CompleteTransferAnswer(ImportHistory(0, path));
    }
    void TearDown() override {
        SetFixedNow(kInvalidDate);
        ImportFixture::TearDown();
    }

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
};

TEST_F(ExportStep, WritesTheTransferIntoTheHostsImportFolder) {
    Registry(importDir, "");
    const ExportOutcome outcome = ExportTransfer();
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Written);
    EXPECT_EQ(outcome.path, importDir + "\\05012011140309.00042");
    EXPECT_EQ(test::FolderNames(importDir), std::vector<std::string>{"05012011140309.00042"});

    const std::string file = test::ReadFile(importDir + "/05012011140309.00042");
    EXPECT_EQ(file.rfind("[GLUCOSE]\r\n0=DDMMYYYY|HHMM|BG|", 0), 0u);
    for (const char* section : {"\r\n[INTAKES]\r\n", "\r\n[IP]\r\n", "\r\n[EVENTS]\r\n",
                                "\r\n[METERSETTINGS]\r\n", "Import From=nuvaro Vessilo (File)\r\n",
                                "Date of Import=05012011\r\nTime of Import=1403\r\n"}) {
        EXPECT_NE(file.find(section), std::string::npos) << section;
    }
    EXPECT_EQ(file.find("[ALARM]"), std::string::npos);

    // Two exports in the same second give the same name; the second replaces the first.
    Program().transferResult = ReplaceAll(Program().transferResult, "nuvaro Vessilo", "Again");
    EXPECT_EQ(ExportTransfer().kind, ExportOutcome::Kind::Written);
    EXPECT_EQ(test::FolderNames(importDir).size(), 1u);
    EXPECT_NE(test::ReadFile(importDir + "/05012011140309.00042").find("Import From=Again"),
              std::string::npos);
}

TEST_F(ExportStep, TheUsersImportFolderComesFirst) {
    const std::string userDir = prefix.Folder("user-import");
    // The trailing backslash is escaped in the registry file.
    Registry(importDir, userDir + "\\\\");
    EXPECT_EQ(ExportTransfer().path, userDir + "\\05012011140309.00042");
    EXPECT_EQ(test::FolderNames(userDir).size(), 1u);
    EXPECT_TRUE(test::FolderNames(importDir).empty());
}

TEST_F(ExportStep, WithoutAnImportFolderNothingIsWritten) {
    Registry("", "");
    const ExportOutcome outcome = ExportTransfer();
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::NoFolder);
    EXPECT_EQ(outcome.path, "");
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), "Export to: HELVOR");
}

TEST_F(ExportStep, AFolderThatCannotBeWrittenLeavesNoFileBehind) {
    // A folder that does not exist.
    Registry(importDir + "/missing", "");
    EXPECT_EQ(ExportTransfer().kind, ExportOutcome::Kind::WriteFailed);
    EXPECT_TRUE(test::FolderNames(importDir).empty());

    // The file's name is taken by a folder: the write fails and no temporary file stays.
    Registry(importDir, "");
    std::filesystem::create_directories(importDir + "/05012011140309.00042/inside");
    EXPECT_EQ(ExportTransfer().kind, ExportOutcome::Kind::WriteFailed);
    EXPECT_EQ(test::FolderNames(importDir), std::vector<std::string>{"05012011140309.00042"});
}

TEST_F(ExportStep, AFailedTransferIsNotExported) {
    Registry(importDir, "");
    Program().transferResult = "ERROR|NOT FOUND";
    EXPECT_EQ(ExportTransfer().kind, ExportOutcome::Kind::Refused);
    EXPECT_TRUE(test::FolderNames(importDir).empty());
}

TEST(HostImportFileName, MomentAndPaddedFileNumber) {
    const DateValue moment = MakeDate(2011, 1, 5, 14, 3, 9);
    EXPECT_EQ(HostImportFileName("C:\\imp\\", 42, moment), "C:\\imp\\05012011140309.00042");
    EXPECT_EQ(HostImportFileName("", 0, moment), "05012011140309.00000");
    EXPECT_EQ(HostImportFileName("", 123456, moment), "05012011140309.12345");
    EXPECT_EQ(HostImportFileName("", -7, moment), "05012011140309.000-7");
}

}  // namespace
}  // namespace vessilo
