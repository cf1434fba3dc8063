// The page sequence, the file-import redirect, the error page and the user page.

#include <fstream>
#include <iterator>

#include "core/format/date.h"
#include "tests/ui/wizard_fixture.h"

namespace vessilo {
namespace {

using namespace control;
using Ids = std::vector<int>;

class WizardPagesTest : public WizardTest, public ::testing::WithParamInterface<int> {};

TEST_P(WizardPagesTest, HostNamedDeviceRunsFromInstructionsToCompletion) {
    const int language = GetParam();
    Answer(OkAnswer());
    Open(157, language);
    EXPECT_EQ(Page(), "INSTRUCTIONS");
    EXPECT_TRUE(Shown(kPageInstructions));
    EXPECT_EQ(Buttons(), (Ids{kNextButton, kExitButton}));  // never Back here
    EXPECT_EQ(tk.Text(kHeaderTitle), GetTextIn(language, 1));
    EXPECT_EQ(tk.Text(kNextButton), GetTextIn(language, 20));
    EXPECT_EQ(tk.Text(kVersionLabel), "1.0.0.11");
    EXPECT_EQ(tk.Text(kInstructionsText), ConnectionInstructions(157, 0));
    EXPECT_TRUE(tk.OnTop());

    Click(kNextButton);
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(Page(), "COMPLETE");
    EXPECT_TRUE(Shown(kPageComplete));
    EXPECT_EQ(Buttons(), (Ids{kFinishButton}));
    EXPECT_EQ(Wizard().selectedUsers, "");
    EXPECT_EQ(tk.RowText(kSummaryList, 1), GetTextIn(language, 3001) + ":\nnuvaro Vessilo");
    // The success icon (green check) sits in the page's top right corner.
    const Rgb check = Pixel(kPageComplete, 435 + 28, 2 + 38);
    EXPECT_GT(check.g, 100);
    EXPECT_LT(check.r, 100);
    EXPECT_EQ(tk.Text(kPageComplete + kTitleOffset), GetTextIn(language, 1034));
    EXPECT_TRUE(tk.Messages().empty());
}

// The device held records that the transfer could not read (whatever the importer): what
// was read still reaches the host, but the page does not call the transfer successful, and
// a message the user must acknowledge says how many of how many are missing.
TEST_P(WizardPagesTest, IncompleteTransferIsToldAndMustBeAcknowledged) {
    const int language = GetParam();
    const std::string folder = prefix + "/import";
    mkdir(folder.c_str(), 0700);
    ImportFolder(folder);
    Wizard().importer = [](ImportSession& session, int) {
        session.unreadRecords = 8;
        session.expectedRecords = 20;
        return OkAnswer();
    };
    Open(157, language);
    Click(kNextButton);

    EXPECT_EQ(Page(), "COMPLETE");
    EXPECT_EQ(Buttons(), (Ids{kFinishButton}));
    EXPECT_EQ(tk.Text(kPageComplete + kTitleOffset), GetTextIn(language, 1035));
    ASSERT_EQ(tk.Messages().size(), 1u);
    EXPECT_EQ(tk.Messages()[0].title, GetTextIn(language, 1035));
    const std::string& text = tk.Messages()[0].text;
    EXPECT_EQ(text, GetTextIn(language, 2006, "8", "20"));
    EXPECT_LT(text.find('8'), text.find("20"));
    if (language != kLanguageEnglish) {  // its own text, not the English fallback
        EXPECT_NE(text, GetTextIn(kLanguageEnglish, 2006, "8", "20"));
    }
    // The warning triangle in place of the check mark; the summary as for any transfer.
    const Rgb icon = Pixel(kPageComplete, 435 + 12, 2 + 37);
    EXPECT_GT(icon.r, 200);
    EXPECT_GT(icon.g, 150);
    EXPECT_EQ(tk.RowText(kSummaryList, 1), GetTextIn(language, 3001) + ":\nnuvaro Vessilo");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_P(WizardPagesTest, ErrorPageTellsWhatWentWrong) {
    const int language = GetParam();
    const struct {
        int device;
        const char* answer;
        std::string text;
    } cases[] = {
        // A serial meter also gets the cable hint; the history devices do not.
        {148, "NOT FOUND", GetTextIn(language, 2002, "nuvaro Kesta") + GetTextIn(language, 2005)},
        {157, "NOT FOUND", GetTextIn(language, 2002, "nuvaro Vessilo")},
        {157, "ERROR|NODLL", GetTextIn(language, 2001)},
    };
    for (const auto& c : cases) {
        SetUp();
        Answer(c.answer);
        Open(c.device, language);
        Click(kNextButton);
        EXPECT_EQ(Page(), "ERROR");
        EXPECT_EQ(tk.Text(kErrorText), c.text) << c.device << " " << c.answer;
        EXPECT_EQ(Buttons(), (Ids{kOkButton, kExitButton}));
        const Rgb icon = Pixel(kPageError, 435 + 12, 2 + 37);  // inside the warning triangle
        EXPECT_GT(icon.r, 200);
        EXPECT_GT(icon.g, 150);
        // OK starts over on the first page the limit allows, without Back.
        Click(kOkButton);
        EXPECT_EQ(Page(), "INSTRUCTIONS");
        EXPECT_EQ(Buttons(), (Ids{kNextButton, kExitButton}));
        TearDown();
    }
}

TEST_P(WizardPagesTest, CancelDuringTheRunShowsOnlyTheCancelledText) {
    const int language = GetParam();
    Open(4711, language);  // no importer: the run walks all 256 ports
    int attemptsSeen = 0;
    Wizard().importer = [&](ImportSession&, int) {
        ++attemptsSeen;
        return std::string();
    };
    tk.beforeWait = [&](HeadlessToolkit& t) {
        if (attemptsSeen == 10 && Shown(kCancelButton)) t.Click(kCancelButton);
    };
    Click(kNextButton);
    EXPECT_EQ(attemptsSeen, 10);  // Cancel took effect at the next dispatch
    EXPECT_EQ(Page(), "ERROR");
    EXPECT_EQ(Wizard().transfer.HostText(), "ERROR|");
    EXPECT_EQ(tk.Text(kErrorText), GetTextIn(language, 2003));
    const Rgb icon = Pixel(kPageError, 435 + 6, 2 + 24);  // red rim of the circle
    EXPECT_GT(icon.r, 150);
    EXPECT_LT(icon.g, 100);
}

TEST_P(WizardPagesTest, UserPageBuildsTheSelectedUsersFilter) {
    const int language = GetParam();
    Answer(OkAnswer("1#Alpha~2#Beta~"));
    Open(157, language);
    Click(kNextButton);
    ASSERT_EQ(Page(), "SELECTUSER");
    EXPECT_EQ(Buttons(), (Ids{kNextButton}));
    ASSERT_EQ(tk.RowCount(kUserList), 2);
    EXPECT_EQ(tk.RowText(kUserList, 0), "Alpha");
    EXPECT_EQ(tk.RowNumber(kUserList, 1), 2);
    EXPECT_TRUE(tk.Checked(kUserList, 0) && tk.Checked(kUserList, 1));
    ASSERT_EQ(tk.ColumnCount(kUserList), 1);
    EXPECT_EQ(tk.Find(kUserList)->columns[0].title, GetTextIn(language, 1058));

    // No user checked: Next cannot be pressed.
    Click(kUncheckAllButton);
    Click(kUserList);
    EXPECT_FALSE(tk.Enabled(kNextButton));
    Click(kNextButton);
    EXPECT_EQ(Page(), "SELECTUSER");

    Click(kCheckAllButton);
    tk.SetChecked(kUserList, 0, false);
    Click(kUserList);
    EXPECT_TRUE(tk.Enabled(kNextButton));
    Click(kNextButton);
    EXPECT_EQ(Wizard().selectedUsers, "[2]");
    EXPECT_EQ(Page(), "COMPLETE");
    EXPECT_EQ(tk.RowText(kSummaryList, 3), GetTextIn(language, 1058) + ":\n2");
}

// The host import file cannot be written: the user must not be told that the data arrived.
TEST_P(WizardPagesTest, FailedExportEndsOnTheErrorPage) {
    const int language = GetParam();
    const std::string folder = prefix + "/missing";
    ImportFolder(folder);
    Answer(OkAnswer());
    SetFixedNow(MakeDate(2011, 1, 5, 14, 3, 9));
    Open(157, language);
    Click(kNextButton);
    SetFixedNow(kInvalidDate);
    EXPECT_EQ(Page(), "ERROR");
    EXPECT_TRUE(Shown(kPageError));
    EXPECT_FALSE(Shown(kPageComplete));
    const std::string file = folder + "\\05012011140309.00042";
    EXPECT_EQ(tk.Text(kErrorText), GetTextIn(language, 2502, "HELVOR", file));
    EXPECT_NE(tk.Text(kErrorText).find(file), std::string::npos);
    if (language != kLanguageEnglish) {  // its own text, not the English fallback
        EXPECT_NE(tk.Text(kErrorText), GetTextIn(kLanguageEnglish, 2502, "HELVOR", file));
    }
    EXPECT_EQ(Buttons(), (Ids{kOkButton, kExitButton}));
    const Rgb icon = Pixel(kPageError, 435 + 12, 2 + 37);  // inside the warning triangle
    EXPECT_GT(icon.r, 200);
    EXPECT_GT(icon.g, 150);
    EXPECT_FALSE(std::filesystem::exists(folder));
    // OK starts over, and a folder that is there now takes the next transfer.
    Click(kOkButton);
    EXPECT_EQ(Page(), "INSTRUCTIONS");
    mkdir(folder.c_str(), 0700);
    Click(kNextButton);
    EXPECT_EQ(Page(), "COMPLETE");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);
}

INSTANTIATE_TEST_SUITE_P(Languages, WizardPagesTest,
                         ::testing::Values(kLanguageEnglish, kLanguageGerman, kLanguageDutch));

TEST_F(WizardTest, RestrictedWizardStartsOnTheDeviceChoice) {
    Open(-999);
    EXPECT_EQ(Page(), "SELECTMETER");
    EXPECT_EQ(Buttons(), (Ids{kNextButton, kExitButton}));
    EXPECT_EQ(tk.Text(kVersionLabel), "");
    EXPECT_EQ(Program().deviceNumber, 148);  // the first row is selected

    tk.ChooseRow(kDeviceList, 1, kKindClick);
    Pump();
    EXPECT_EQ(Program().deviceNumber, 157);
    EXPECT_EQ(tk.Text(kInstructionsText), ConnectionInstructions(157, 0));
    EXPECT_EQ(Page(), "SELECTMETER");

    Click(kNextButton);
    EXPECT_EQ(Page(), "INSTRUCTIONS");
    EXPECT_EQ(Buttons(), (Ids{kNextButton, kBackButton, kExitButton}));
    Click(kBackButton);
    EXPECT_EQ(Page(), "SELECTMETER");
    EXPECT_FALSE(Shown(kBackButton));

    // A double-click advances exactly once.
    tk.ChooseRow(kDeviceList, 0, kKindClick);
    tk.ChooseRow(kDeviceList, 0, kKindDoubleClick);
    Pump();
    EXPECT_EQ(Page(), "INSTRUCTIONS");
    EXPECT_EQ(Program().deviceNumber, 148);
}

TEST_F(WizardTest, NextWithoutDeviceDoesNothing) {
    Open(-999);
    tk.ClearRows(kDeviceList);
    Program().deviceNumber = 0;
    Click(kNextButton);
    EXPECT_EQ(Page(), "SELECTMETER");
}

TEST_F(WizardTest, FileImportChoosesTheFileFirst) {
    std::vector<std::string> paths;
    Wizard().importer = [&](ImportSession& session, int) {
        paths.push_back(session.historyPath);
        return OkAnswer();
    };
    Open(1000);
    EXPECT_EQ(Page(), "SELECTFILE");
    EXPECT_TRUE(Shown(kPageSelectFile));
    // No path yet: no Next. Back leads to this page again.
    EXPECT_EQ(Buttons(), (Ids{kBackButton, kExitButton}));
    EXPECT_EQ(tk.Text(kFilePrompt), GetText(1023, "nuvaro Vessilo (File Import)"));

    tk.fileAnswers = {"/media/pump/H1.HXF", ""};
    Click(kSelectFileButton);
    ASSERT_EQ(tk.FileDialogs().size(), 1u);
    EXPECT_EQ(tk.FileDialogs()[0].title, "Bitte Datei zum Laden ausw\xE4hlen");
    EXPECT_EQ(tk.FileDialogs()[0].filter, "HXF (*.hxf)|*.hxf");
    EXPECT_EQ(tk.Text(kFilePathText), "/media/pump/H1.HXF");
    EXPECT_EQ(Buttons(), (Ids{kNextButton, kBackButton, kExitButton}));

    // A cancelled dialog keeps the path that is shown.
    Click(kSelectFileButton);
    EXPECT_EQ(tk.FileDialogs()[1].startPath, "/media/pump/H1.HXF");
    EXPECT_EQ(Program().importFilePath, "/media/pump/H1.HXF");

    // Back returns to position 2, which leads to the file page again.
    Click(kBackButton);
    EXPECT_EQ(Page(), "SELECTFILE");
    Click(kNextButton);
    EXPECT_EQ(Page(), "COMPLETE");
    EXPECT_EQ(paths, (std::vector<std::string>{"/media/pump/H1.HXF"}));
}

TEST_F(WizardTest, ActionStepWritesTheHostImportFile) {
    const std::string folder = prefix + "/import";
    mkdir(folder.c_str(), 0700);
    ImportFolder(folder);
    Answer(OkAnswer());
    SetFixedNow(MakeDate(2011, 1, 5, 14, 3, 9));
    Open(157);
    Click(kNextButton);
    SetFixedNow(kInvalidDate);
    EXPECT_EQ(Page(), "COMPLETE");
    const std::string name = "05012011140309.00042";
    std::ifstream written(folder + "/" + name, std::ios::binary);
    EXPECT_TRUE(written.good()) << name;
    std::remove((folder + "/" + name).c_str());
}

TEST_F(WizardTest, ErrorPageWithRestrictedWizardReturnsToTheDeviceChoice) {
    Answer("NOT FOUND");
    Open(-999);
    Click(kNextButton);
    Click(kNextButton);
    EXPECT_EQ(Page(), "ERROR");
    Click(kOkButton);
    EXPECT_EQ(Page(), "SELECTMETER");
    EXPECT_FALSE(Shown(kBackButton));
}

}  // namespace
}  // namespace vessilo
