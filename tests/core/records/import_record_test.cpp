/*
 * Checks the record helpers behind the host import text: the field name line against the record
 * template, caret-joined flag words, mapping data columns to nutrients by PARSEINFO, the
 * selected-users filter, and date values from DDMMYYYY and time texts.
 */
#include "core/records/import_record.h"

#include <gtest/gtest.h>

#include "core/text/list_ops.h"
#include "core/text/text_ops.h"

namespace vessilo {
namespace {

TEST(ImportRecord, FieldNameLineIsTheTemplateWithoutBrackets) {
    // Fifteen separators give sixteen names; FieldPosition counts from 1, so PARSEINFO is 16, and
    // GLUC, absent from the line, gives 0.
    EXPECT_EQ(kFieldNameLine, ReplaceAll(ReplaceAll(kRecordTemplate, "[", ""), "]", ""));
    EXPECT_EQ(Count(kRecordTemplate, "|"), 15);
    EXPECT_EQ(FieldPosition(kFieldNameLine, "PARSEINFO", "|"), 16);
    EXPECT_EQ(FieldPosition(kFieldNameLine, "GLUC", "|"), 0);
}

TEST(ImportRecord, FlagWords) {
    std::string flags;
    // AddFlag joins words with "^" and never adds one already there, and HasFlag never finds an
    // empty word.
    AddFlag(flags, flag::kLo);
    EXPECT_EQ(flags, "LO");
    AddFlag(flags, flag::kHi);
    EXPECT_EQ(flags, "LO^HI");
    std::string ctrl = "CTRL";
    AddFlag(ctrl, flag::kCtrl);
    EXPECT_EQ(ctrl, "CTRL");
    EXPECT_TRUE(HasFlag("DEL^CTRL^PLASMA", flag::kCtrl));
    EXPECT_FALSE(HasFlag("DEL^PLASMA", flag::kCtrl));
    EXPECT_FALSE(HasFlag("DEL", ""));
    EXPECT_TRUE(TimeHasSeconds(datatype::kPumpEvent));
    EXPECT_FALSE(TimeHasSeconds(datatype::kTempBasalEnd));
}

TEST(ImportRecord, NutrientMapping) {
    // Without PARSEINFO, data1 is BU and data2 carbs. Otherwise names take the "^" parts of their
    // column by position, and an unknown name still takes a place: nonsense 9, chol 7.
    Nutrients n = MapNutrients("", "2.5", "30", "");
    EXPECT_EQ(n.bu, "2.5");
    EXPECT_EQ(n.carbs, "30");

    n = MapNutrients("data1=CARBS#data2=BU", "30.0", "2.5", "");
    EXPECT_EQ(n.carbs, "30.0");
    EXPECT_EQ(n.bu, "2.5");

    n = MapNutrients("DATA1=fat^Protein^water#DATA3=kcal^nonsense^chol", "1^2", "", "400^9^7^8");
    EXPECT_EQ(n.fat, "1");
    EXPECT_EQ(n.protein, "2");
    EXPECT_EQ(n.water, "");  // fewer values than names
    EXPECT_EQ(n.kcal, "400");
    EXPECT_EQ(n.chol, "7");
    EXPECT_EQ(n.carbs, "");

    // Alternating PARSEINFO texts each keep their own names; a later name overwrites.
    for (int k = 0; k < 2; ++k) {
        const NutrientViews a = MapNutrientViews("DATA1=carbs^carbs#DATA2=bu", "1^2", "3", "");
        EXPECT_EQ(a.carbs, "2");
        EXPECT_EQ(a.bu, "3");
        const NutrientViews b = MapNutrientViews("DATA3=fibres^kcal", "1", "2", "^5^6");
        EXPECT_EQ(b.fibres, "");
        EXPECT_EQ(b.kcal, "5");
        EXPECT_EQ(b.carbs, "");
    }
}

TEST(ImportRecord, SelectedUsersFilter) {
    // Values are trimmed and matched whole, so [12] does not admit 1.
    EXPECT_TRUE(PassesUserFilter("", ""));
    EXPECT_TRUE(PassesUserFilter("", "3"));
    EXPECT_TRUE(PassesUserFilter("[1][2]", " 2 "));
    EXPECT_FALSE(PassesUserFilter("[1][2]", "3"));
    EXPECT_FALSE(PassesUserFilter("[1][2]", ""));
    EXPECT_TRUE(PassesUserFilter("[1][]", ""));
    EXPECT_FALSE(PassesUserFilter("[12]", "1"));
}

TEST(ImportRecord, RecordDateValue) {
    // An empty time is midnight; an impossible or short date gives kInvalidDate.
    EXPECT_EQ(RecordDateValue("05012011", "1230"), MakeDate(2011, 1, 5, 12, 30, 0));
    EXPECT_EQ(RecordDateValue("05012011", "123045"), MakeDate(2011, 1, 5, 12, 30, 45));
    EXPECT_EQ(RecordDateValue("05012011", ""), MakeDate(2011, 1, 5, 0, 0, 0));
    EXPECT_EQ(RecordDateValue("31022011", "1230"), kInvalidDate);
    EXPECT_EQ(RecordDateValue("", ""), kInvalidDate);
    EXPECT_EQ(RecordDateValue("0", "9"), kInvalidDate);
}

}  // namespace
}  // namespace vessilo
