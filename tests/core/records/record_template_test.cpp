#include "core/records/record_template.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/import_record.h"
#include "core/text/list_ops.h"

namespace vessilo {
namespace {

TEST(RecordTemplate, SlotsFirstValueWinsAndValuesStayVerbatim) {
    const RecordTemplate layout("[NO]=[DATE]|x[a[B]]|[DATE]|[UNUSED]|[");
    EXPECT_EQ(layout.SlotCount(), 4);  // [NO] [DATE] [B] [UNUSED]
    EXPECT_EQ(layout.Slot("[C]"), -1);
    RecordValues values(layout);
    values.Set("[NO]", "7").Set("[DATE]", "[NO]").Set("[DATE]", "ignored").Set("[B]", "b");
    values.Set("[MISSING]", "nowhere");
    EXPECT_EQ(values.Line(), "7=[NO]|x[ab]|[NO]||[");
    values.Clear();
    EXPECT_EQ(values.Line(), "=|x[a]|||[");
    EXPECT_EQ(layout.LiteralSize(), std::string("=|x[a]|||[").size());
    EXPECT_EQ(layout.MostUsesOfASlot(), 2);  // [DATE]
    EXPECT_EQ(RecordTemplate("plain").MostUsesOfASlot(), 0);
}

// For values without brackets the slot builder gives what fill-by-replace-all and clearing
// the rest gave, over random templates with many placeholders.
TEST(RecordTemplate, SameAsReplaceAllForPlainValues) {
    std::mt19937 random(3000);
    const std::vector<std::string> names = {"[NO]",  "[DATE]", "[TIME]", "[DATA1]", "[DATA2]",
                                            "[DATA3]", "[DATATYPE]", "[EVENT]", "[EVENTS]",
                                            "[DESC]", "[COMMENT]", "[FLAGS]", "[USER]",
                                            "[TEMP]", "[UNIT]", "[PARSEINFO]", "[BG]", "[KCAL]"};
    const std::vector<std::string> literals = {"|", "=", "", "ab", "^", " "};
    const std::vector<std::string> texts = {"", "0", "12.50", "PUMP BOLUS", "a^b", "x|y"};
    auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    for (int k = 0; k < 3000; ++k) {
        std::string text, list;
        const size_t pieces = 1 + pick(30);
        for (size_t p = 0; p < pieces; ++p) {
            const std::string& name = names[pick(names.size())];
            text += literals[pick(literals.size())] + name;
            list += (list.empty() ? "" : "|") + name;
        }
        const RecordTemplate layout(text);
        RecordValues values(layout);
        std::string expected = text;
        std::vector<std::string_view> views(static_cast<size_t>(layout.SlotCount()));
        std::vector<bool> set(views.size(), false);
        for (size_t f = pick(20); f > 0; --f) {
            const std::string& name = names[pick(names.size())];
            const std::string& value = texts[pick(texts.size())];
            values.Set(name, value);
            FillPlaceholder(expected, name, value);
            const int slot = layout.Slot(name);
            if (slot >= 0 && !set[static_cast<size_t>(slot)]) {
                views[static_cast<size_t>(slot)] = value;
                set[static_cast<size_t>(slot)] = true;
            }
        }
        const std::string line = values.Line();
        ASSERT_EQ(line, ClearPlaceholders(expected, list)) << text;
        // The same join from views.
        std::string joined(layout.JoinedSize(views.data()), '?');
        ASSERT_EQ(layout.JoinTo(views.data(), &joined[0]), &joined[0] + joined.size());
        ASSERT_EQ(joined, line) << text;
    }
}

}  // namespace
}  // namespace vessilo
