/*
 * Checks that RecordTemplate splits a template line into literal text and bracketed slots, and
 * that RecordValues fills those slots to build a line. The first test traces one template by hand:
 * it covers repeated names, nested brackets, unknown names, a second value for the same slot and
 * clearing. The second test builds random templates and compares the slot builder with filling by
 * FillPlaceholder and then ClearPlaceholders.
 */
#include "core/records/record_template.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/records/import_record.h"
#include "core/text/list_ops.h"

namespace vessilo {
namespace {

TEST(RecordTemplate, SlotsFirstValueWinsAndValuesStayVerbatim) {
    // [DATE] occurs twice but is counted as one slot. In "x[a[B]]" only the innermost "[B]" is a
    // slot, so "x[a" and "]" stay literal. The lone "[" at the end is literal text too.
    const RecordTemplate layout("[NO]=[DATE]|x[a[B]]|[DATE]|[UNUSED]|[");
    EXPECT_EQ(layout.SlotCount(), 4);  // [NO] [DATE] [B] [UNUSED]
    EXPECT_EQ(layout.Slot("[C]"), -1);
    RecordValues values(layout);
    // Set returns the values object, so calls chain. The value "[NO]" is stored as it is and never
    // expanded, and the second value for [DATE] is dropped.
    values.Set("[NO]", "7").Set("[DATE]", "[NO]").Set("[DATE]", "ignored").Set("[B]", "b");
    // A name with no slot in the template is ignored and raises no error.
    values.Set("[MISSING]", "nowhere");
    // Trace: "7" goes into [NO]. "[NO]" goes into both [DATE] slots. "b" closes "x[a" before "]".
    // [UNUSED] stays empty.
    EXPECT_EQ(values.Line(), "7=[NO]|x[ab]|[NO]||[");
    values.Clear();
    // After Clear only the literals remain, and the unfilled slot gives an empty string.
    EXPECT_EQ(values.Line(), "=|x[a]|||[");
    EXPECT_EQ(layout.LiteralSize(), std::string("=|x[a]|||[").size());
}

// For values without brackets the slot builder gives what fill-by-replace-all and clearing
// the rest gave, over random templates with many placeholders.
TEST(RecordTemplate, SameAsReplaceAllForPlainValues) {
    // A fixed seed makes any failing template reproducible from its printed text.
    std::mt19937 random(3000);
    const std::vector<std::string> names = {"[NO]",  "[DATE]", "[TIME]", "[DATA1]", "[DATA2]",
                                            "[DATA3]", "[DATATYPE]", "[EVENT]", "[EVENTS]",
                                            "[DESC]", "[COMMENT]", "[FLAGS]", "[USER]",
                                            "[TEMP]", "[UNIT]", "[PARSEINFO]", "[BG]", "[KCAL]"};
    const std::vector<std::string> literals = {"|", "=", "", "ab", "^", " "};
    // No value holds a bracket, so a replace-all can never create a new placeholder, and both
    // methods must agree.
    const std::vector<std::string> texts = {"", "0", "12.50", "PUMP BOLUS", "a^b", "x|y"};
    auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    for (int k = 0; k < 3000; ++k) {
        std::string text, list;
        const size_t pieces = 1 + pick(30);
        for (size_t p = 0; p < pieces; ++p) {
            const std::string& name = names[pick(names.size())];
            text += literals[pick(literals.size())] + name;
            // The list may repeat names; ClearPlaceholders only needs each name to appear once.
            list += (list.empty() ? "" : "|") + name;
        }
        const RecordTemplate layout(text);
        RecordValues values(layout);
        std::string expected = text;
        for (size_t f = pick(20); f > 0; --f) {
            const std::string& name = names[pick(names.size())];
            const std::string& value = texts[pick(texts.size())];
            values.Set(name, value);
            // Once FillPlaceholder has replaced every occurrence, a later fill of the same name
            // finds nothing. This matches the rule that the first value wins in RecordValues.
            FillPlaceholder(expected, name, value);
        }
        ASSERT_EQ(values.Line(), ClearPlaceholders(expected, list)) << text;
        // Appended after other text, the same line.
        std::string appended = "x";
        // AppendLine adds the line after the text already in the string and keeps that text.
        values.AppendLine(appended);
        ASSERT_EQ(appended, "x" + ClearPlaceholders(expected, list)) << text;
    }
}

}  // namespace
}  // namespace vessilo
