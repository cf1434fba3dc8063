#include "core/text/text_walker.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/text_ops.h"

namespace vessilo {
namespace {

TEST(TextWalker, SplitItemsMatchesField) {
    for (const char* text : {"", "|", "a", "a|b|c", "||x||", "a|"}) {
        const auto items = SplitItems(text, '|');
        EXPECT_EQ(static_cast<int>(items.size()), Count(std::string(text) + "|", "|")) << text;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(std::string(items[i]), Field(text, static_cast<int>(i + 1), "|")) << text;
        }
        FieldSplit split(text, '|');
        EXPECT_EQ(split.Count(), static_cast<int>(items.size()));
        EXPECT_EQ(split.Field(0), "");
        EXPECT_EQ(split.Field(split.Count() + 1), "");

        ItemCursor cursor(text, '|');
        std::string_view item;
        std::size_t seen = 0;
        while (cursor.Next(item)) {
            ASSERT_LT(seen, items.size());
            EXPECT_EQ(item, items[seen++]);
        }
        EXPECT_EQ(seen, items.size());
    }
}

TEST(TextWalker, SplitTerminatedDropsTheUnterminatedRest) {
    EXPECT_EQ(SplitTerminated("a\rb\r", '\r').size(), 2u);
    const auto lines = SplitTerminated("a\r\r b", '\r');
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(SplitTerminated("no end", '\r').empty());
}

TEST(TextWalker, CursorRestAndReuse) {
    ItemCursor cursor("a\rb\rc", '\r');
    std::string_view item;
    ASSERT_TRUE(cursor.Next(item));
    EXPECT_EQ(cursor.Rest(), "b\rc");
    FieldSplit split("1|2|3", '|');
    split.Reset("x", '|');
    EXPECT_EQ(split.Count(), 1);
    EXPECT_EQ(split.Field(1), "x");
}

}  // namespace
}  // namespace vessilo
