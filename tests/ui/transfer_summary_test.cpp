// The completion page's summary rows.

#include "tests/ui/wizard_fixture.h"

namespace vessilo {
namespace {

using namespace control;

class SummaryTest : public WizardTest {
  protected:
    // Rebuilds the wizard in the given language, wraps the ^-separated header keys in a read
    // transfer block, fills the summary list and returns the row texts in list order.
    std::vector<std::string> Rows(const std::string& header, int language = kLanguageEnglish) {
        TextLanguage() = language;
        BuildWizard();
        TransferResult transfer;
        transfer.status = TransferStatus::kRead;
        transfer.block = "HELVOR IMPORT FORMAT\r\n\nTRANSFER OK|" + header + "\rBEGIN DATA\r";
        FillSummaryList(kSummaryList, transfer);
        std::vector<std::string> rows;
        for (int i = 0; i < tk.RowCount(kSummaryList); ++i)
            rows.push_back(tk.RowText(kSummaryList, i));
        return rows;
    }
};

// Rows follow a fixed order, not the header's: CORRUPTED, given last, comes before Port. USERS
// counts its ~-ended entries (two), SWVERSION with no value gets no row, 010220121530 becomes
// 01.02.2012 15:30, and the time difference gains "min".
TEST_F(SummaryTest, RowsInTheirOrderWithTheirValues) {
    const auto rows = Rows(
        "TIMEOFIMPORT=010220121530^METERNAME=nuvaro Kesta^METERID=A1^RECORDS=12^USERS=1#A~2#B~"
        "^NBG=7^COM=COM3^METER_DATETIME=311220112359^METER_TIMEDIFFTOPC=-3^METERBGUNIT=mg/dl"
        "^SWVERSION=^CORRUPTED=1");
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Date of Data Transfer:\n01.02.2012 15:30",
                        "Data Source:\nnuvaro Kesta",
                        "Serial No:\nA1",
                        "Transferred Data:\n12",
                        "User:\n2",
                        "(Glucose):\n7",
                        "Corrupted:\n1",
                        "Port:\nCOM3",
                        "Meter Time:\n31.12.2011 23:59",
                        "Time Difference To PC:\n-3min",
                        "Unit:\nmg/dl",
                    }));
    EXPECT_EQ(tk.ColumnCount(kSummaryList), 2);
    // The value column is 160 wide.
    EXPECT_EQ(tk.Find(kSummaryList)->columns[1].width, 160);
}

TEST_F(SummaryTest, ValuesThatAreLeftOutOrShownEmpty) {
    // A time of import of the wrong length still gets its row; a meter time does not;
    // "n/a" is no time difference.
    EXPECT_EQ(Rows("TIMEOFIMPORT=0102^METER_DATETIME=0102^METER_TIMEDIFFTOPC=n/a"),
              (std::vector<std::string>{"Date of Data Transfer:\n"}));
}

TEST_F(SummaryTest, GermanLabels) {
    const auto rows = Rows("NBG=7", kLanguageGerman);
    ASSERT_EQ(rows.size(), 1u);
    // The label is one catalogue text filled in with another, followed by the same ":\n" and value
    // as the English rows.
    EXPECT_EQ(rows[0], GetTextIn(kLanguageGerman, 1518, GetTextIn(kLanguageGerman, 1500)) + ":\n7");
    EXPECT_EQ(rows[0].substr(0, 6), "davon ");
}

TEST_F(SummaryTest, NothingForFailedTransfers) {
    BuildWizard();
    // A failed status leaves only one column and no rows, even with a failure text set.
    for (TransferStatus status :
         {TransferStatus::kNotFound, TransferStatus::kCancelled, TransferStatus::kFailed}) {
        TransferResult failed;
        failed.status = status;
        failed.failure = "NOT FOUND";
        FillSummaryList(kSummaryList, failed);
        EXPECT_EQ(tk.ColumnCount(kSummaryList), 1);
        EXPECT_EQ(tk.RowCount(kSummaryList), 0);
    }
    // Without keys the column is added, but no row.
    TransferResult read;
    read.status = TransferStatus::kRead;
    read.block = "HELVOR IMPORT FORMAT\r\nTRANSFER OK|\r";
    FillSummaryList(kSummaryList, read);
    EXPECT_EQ(tk.ColumnCount(kSummaryList), 2);
    EXPECT_EQ(tk.RowCount(kSummaryList), 0);
    read.block = "HELVOR IMPORT FORMAT\r\nTRANSFER OK|RECORDS=1\r";
    // Id 1102 is never created; this only checks that the call returns.
    FillSummaryList(1102, read);  // no such list
}

}  // namespace
}  // namespace vessilo
