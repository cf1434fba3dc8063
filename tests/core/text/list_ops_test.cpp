/*
 * Tests the list and field helpers on separated text. It covers fields by 1-based position, a
 * field's position by name, appending an item only if it is new, reading key=value pairs from a
 * header line, and filling or clearing bracketed placeholders.
 */
#include "core/text/list_ops.h"

#include <gtest/gtest.h>

#include "core/records/import_record.h"

namespace vessilo {
namespace {

TEST(ListOps, GetRecordFieldFallsBackToDefault) {
    // An empty field, position 0 and any position past the end all give the default.
    EXPECT_EQ(GetRecordField("a||c", 2, "|", "0"), "0");
    EXPECT_EQ(GetRecordField("a||c", 0, "|", "0"), "0");
    EXPECT_EQ(GetRecordField("a||c", 3, "|", "0"), "c");
    EXPECT_EQ(GetRecordField("a||c", 9, "|", ""), "");
    // With "~" as separator, "2#B" is field 2 and the empty text after the trailing "~" does not
    // matter.
    EXPECT_EQ(GetRecordField("1#A~2#B~", 2, "~", ""), "2#B");
}

TEST(ListOps, FieldPositionNeedsExactCaseSomewhereThenComparesWithoutCase) {
    const struct {
        const char* list;
        const char* name;
        const char* separator;
        int expected;
    } cases[] = {
        {"NO|DATE|TIME", "DATE", "|", 2},
        {"NO|DATE|TIME", "date", "|", 0},  // case-sensitive pre-check
        {"Date|DATE", "DATE", "|", 1},     // items compare without case
        {"NO|DATE|TIME", "DAT", "|", 0},   // substring is not an item
        {"NO|DATE|TIME", "", "|", 0},
        {"NO|DATE|TIME", "TIME", "", 0},
        {"A|B|C|", "C", "|", 3},
        // Split at "^" but only items 1 .. Count(list + "^^", "^^") = 3 are seen.
        {"A^^B^^C", "B", "^^", 3},
        {"A^^B^^C", "C", "^^", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldPosition(c.list, c.name, c.separator), c.expected)
            << c.list << " / " << c.name;
    }
}

// When the item is already present, a separator can still be added: "BG^IP" plus "BG" gives
// "BG^IP^". "SKIP" is added to "SKIPPED" because only whole items count.
TEST(ListOps, AddToListKeepsItemsUniqueAndMayLeaveTrailingSeparator) {
    const struct {
        const char* list;
        const char* item;
        const char* expected;
    } cases[] = {
        {"", "BG", "BG"},
        {"BG", "BG", "BG"},
        {"BG^IP", "BG", "BG^IP^"},
        {"LO^CTRL", "CTRL", "LO^CTRL^"},
        {"LO^CTRL^", "HI", "LO^CTRL^HI"},
        {"LO", "HI", "LO^HI"},
        {"CTRL", "CTRL", "CTRL"},
        {"SKIPPED", "SKIP", "SKIPPED^SKIP"},
        {"A", "", "A^"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddToList(c.list, c.item, "^"), c.expected) << c.list << " + " << c.item;
    }
}

TEST(ListOps, GetKeyValue) {
    // Keys are read from the text after "|", with pairs split at "^".
    const char* header = "TRANSFER OK|RECORDS=12^NBG=3^EMPTY=^LAST=end";
    EXPECT_EQ(GetKeyValue("RECORDS", header, "^"), "12");
    EXPECT_EQ(GetKeyValue("records", header, "^"), "12");
    EXPECT_EQ(GetKeyValue("LAST", header, "^"), "end");
    EXPECT_EQ(GetKeyValue("EMPTY", header, "^"), "");
    EXPECT_EQ(GetKeyValue("MISSING", header, "^"), "");
    EXPECT_EQ(GetKeyValue("RECORDS", "", "^"), "");
    // Plain substring match: BG finds NBG's value when NBG comes first.
    EXPECT_EQ(GetKeyValue("BG", "NBG=3^BG=5", "^"), "3");
    EXPECT_EQ(GetKeyValue("data2", "data1=CARBS#data2=BU", "#"), "BU");
    // An empty value after "=" and an empty separator both give an empty result.
    EXPECT_EQ(GetKeyValue("A", "A=", "^"), "");
    EXPECT_EQ(GetKeyValue("A", "A=1", ""), "");
    // The leading LF of the header line does no harm.
    EXPECT_EQ(GetKeyValue("RECORDS", "\nTRANSFER OK|RECORDS=4", "^"), "4");
}

TEST(ListOps, ClearPlaceholders) {
    // kRecordTemplate serves as the list of names to clear, and a name not in that list, such as
    // [OTHER], survives.
    EXPECT_EQ(ClearPlaceholders("001|[DATE]|[TIME]", kRecordTemplate), "001||");
    // The trailing separator in the name list adds no empty name to clear.
    EXPECT_EQ(ClearPlaceholders("[A]x[B][C]", "[A]|[B]|"), "x[C]");
    EXPECT_EQ(ClearPlaceholders("[NO]|[PARSEINFO]|[OTHER]", kRecordTemplate), "||[OTHER]");
    // StripTrailing removes every trailing copy of the character, and the whole text if it has
    // nothing else.
    EXPECT_EQ(StripTrailing("1|a|||", '|'), "1|a");
    EXPECT_EQ(StripTrailing("|||", '|'), "");
}

TEST(ListOps, TemplateFillingReplacesEveryOccurrenceInOrder) {
    std::string every = "[A]-[A]-[B]";
    FillPlaceholder(every, "[A]", "1");
    EXPECT_EQ(ClearPlaceholders(every, "[A]|[B]"), "1-1-");
    // A value holding a later placeholder is filled again by the later replacement.
    std::string nested = "[A]|[B]";
    FillPlaceholder(nested, "[A]", "x[B]");
    FillPlaceholder(nested, "[B]", "y");
    EXPECT_EQ(nested, "xy|y");
    std::string text = "[NO]|[DATE]";
    FillPlaceholder(text, "[NO]", "007");
    EXPECT_EQ(text, "007|[DATE]");
    // An empty placeholder name leaves the text unchanged.
    FillPlaceholder(text, "", "zzz");
    EXPECT_EQ(text, "007|[DATE]");
}

}  // namespace
}  // namespace vessilo
