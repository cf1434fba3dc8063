// The control record every toolkit shares: what a query answers for a control that does not
// exist, which operations a control of the wrong kind ignores, and out-of-range rows,
// columns and positions. Tried through the headless toolkit, which is that record alone.
#include <gtest/gtest.h>

#include "ui/headless/headless_toolkit.h"

namespace vessilo {
namespace {

// kMissing is never created in SetUp, so every call that passes it goes down the path for a
// control that does not exist.
enum Id { kList = 1, kText = 2, kBar = 3, kPage = 4, kInner = 5, kMissing = 99 };

class ControlModelTest : public ::testing::Test {
  protected:
    // ASSERT_TRUE in SetUp skips the test body when the window cannot be opened, so no test runs
    // against controls that were never created.
    void SetUp() override {
        ASSERT_TRUE(toolkit_.OpenWindow("probe", 400, 300));
        toolkit_.Create(kList, ControlKind::CheckList, 0, {0, 0, 100, 100}, "");
        toolkit_.Create(kText, ControlKind::StaticText, 0, {0, 0, 100, 20}, "text");
        toolkit_.Create(kBar, ControlKind::ProgressBar, 0, {0, 0, 100, 10}, "");
        toolkit_.Create(kPage, ControlKind::Panel, 0, {0, 0, 200, 200}, "");
        // Only kInner names a parent (kPage); the others pass 0. The visibility test depends on
        // this.
        toolkit_.Create(kInner, ControlKind::PushButton, kPage, {0, 0, 50, 20}, "OK");
    }
    HeadlessToolkit toolkit_;
};

// The changes come before the queries, so the queries also show that none of the changes brought
// the control into being.
TEST_F(ControlModelTest, AMissingControlAnswersEmptyAndIgnoresChanges) {
    toolkit_.SetText(kMissing, "x");
    toolkit_.AddRow(kMissing, "row", 1);
    toolkit_.SetChecked(kMissing, 0, true);
    toolkit_.SetProgressPosition(kMissing, 5);
    EXPECT_FALSE(toolkit_.Exists(kMissing));
    EXPECT_EQ(toolkit_.Text(kMissing), "");
    EXPECT_FALSE(toolkit_.Visible(kMissing));
    EXPECT_FALSE(toolkit_.Shown(kMissing));
    EXPECT_FALSE(toolkit_.Enabled(kMissing));
    EXPECT_EQ(toolkit_.RowCount(kMissing), 0);
    EXPECT_EQ(toolkit_.SelectedIndex(kMissing), -1);
    EXPECT_EQ(toolkit_.ColumnCount(kMissing), 0);
    EXPECT_EQ(toolkit_.ProgressPosition(kMissing), 0);
    EXPECT_EQ(toolkit_.ProgressMaximum(kMissing), 0);
}

// The text and the progress bar ignore every row, column and selection call, so they keep zero
// rows, zero columns and no selection (-1).
TEST_F(ControlModelTest, RowsAndProgressOnlyOnControlsOfTheirKind) {
    for (int id : {kText, kBar}) {
        toolkit_.AddRow(id, "row", 7);
        toolkit_.InsertColumn(id, 0, "title", 40);
        toolkit_.Select(id, 0);
        EXPECT_EQ(toolkit_.RowCount(id), 0) << id;
        EXPECT_EQ(toolkit_.ColumnCount(id), 0) << id;
        EXPECT_EQ(toolkit_.SelectedIndex(id), -1) << id;
    }
    toolkit_.SetProgressRange(kList, 10);
    toolkit_.SetProgressPosition(kText, 3);
    // An existing control that is not a progress bar still reports a maximum of 100, unlike the 0
    // of a missing control, and SetProgressRange on it leaves that value alone.
    EXPECT_EQ(toolkit_.ProgressMaximum(kList), 100);
    EXPECT_EQ(toolkit_.ProgressPosition(kText), 0);
}

TEST_F(ControlModelTest, RowsSelectionChecksAndColumnsStayInRange) {
    toolkit_.AddRow(kList, "first", 11);
    toolkit_.AddRow(kList, "second", 12);
    struct Case {
        int index;
        int number;
        const char* text;
    };
    // Index 2 lies past the two rows and -1 lies before them; both answer number 0 and empty text.
    for (const Case& c : {Case{0, 11, "first"}, Case{1, 12, "second"}, Case{2, 0, ""},
                          Case{-1, 0, ""}}) {
        EXPECT_EQ(toolkit_.RowNumber(kList, c.index), c.number) << c.index;
        EXPECT_EQ(toolkit_.RowText(kList, c.index), c.text) << c.index;
    }

    toolkit_.Select(kList, 1);
    EXPECT_EQ(toolkit_.SelectedIndex(kList), 1);
    toolkit_.Select(kList, 5);  // no such row: nothing selected, not a stale row
    EXPECT_EQ(toolkit_.SelectedIndex(kList), -1);

    toolkit_.SetChecked(kList, 1, true);
    // Checking row 2, which does not exist, is ignored and adds no row, and row 0 stays unchecked.
    toolkit_.SetChecked(kList, 2, true);
    EXPECT_TRUE(toolkit_.Checked(kList, 1));
    EXPECT_FALSE(toolkit_.Checked(kList, 0));
    EXPECT_FALSE(toolkit_.Checked(kList, 2));

    // Selecting a row just before ClearRows shows that clearing the rows also drops the selection.
    toolkit_.Select(kList, 0);
    toolkit_.ClearRows(kList);
    EXPECT_EQ(toolkit_.RowCount(kList), 0);
    EXPECT_EQ(toolkit_.SelectedIndex(kList), -1);

    // Trace: b at 0 gives [b]; c at 99 gives [b,c]; a at -4 gives [a,b,c]. Removing 3 and -1 is
    // ignored, so the count stays 3. Removing 1 leaves [a,c].
    toolkit_.InsertColumn(kList, 0, "b", 20);
    toolkit_.InsertColumn(kList, 99, "c", 30);  // past the end: appended
    toolkit_.InsertColumn(kList, -4, "a", 10);  // before the start: first
    toolkit_.RemoveColumn(kList, 3);
    toolkit_.RemoveColumn(kList, -1);
    ASSERT_EQ(toolkit_.ColumnCount(kList), 3);
    const auto& columns = toolkit_.Find(kList)->columns;
    EXPECT_EQ(columns[0].title + columns[1].title + columns[2].title, "abc");
    toolkit_.RemoveColumn(kList, 1);
    EXPECT_EQ(toolkit_.Find(kList)->columns[1].title, "c");
}

// Visible reports the control's own flag, while Shown also needs its parent to be visible. Hiding
// the page keeps kInner Visible but not Shown.
TEST_F(ControlModelTest, AControlIsShownOnlyInsideVisibleParents) {
    EXPECT_TRUE(toolkit_.Shown(kInner));
    toolkit_.SetVisible(kPage, false);
    EXPECT_TRUE(toolkit_.Visible(kInner));
    EXPECT_FALSE(toolkit_.Shown(kInner));
    toolkit_.SetVisible(kPage, true);
    toolkit_.SetVisible(kInner, false);
    EXPECT_FALSE(toolkit_.Shown(kInner));
}

}  // namespace
}  // namespace vessilo
