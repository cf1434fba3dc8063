/*
 * Checks the text walker's splitting helpers against the plain text operations: each split form
 * must give the items that Field and Count describe. SplitItems is the reference; FieldSplit,
 * ItemCursor and SplitLeadingItems are compared with it on fixed texts and on random texts whose
 * lengths and separator places cross an 8-byte word. SplitTerminated, CopyText and the reuse of a
 * cursor and a FieldSplit are checked on their own.
 */
#include "core/text/text_walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/text/text_ops.h"

namespace vessilo {
namespace {

TEST(TextWalker, SplitItemsMatchesField) {
    for (const char* text : {"", "|", "a", "a|b|c", "||x||", "a|"}) {
        const auto items = SplitItems(text, '|');
        // A text has one more item than it has separators, so the empty text has one empty item;
        // counting after appending a separator gives that number.
        EXPECT_EQ(static_cast<int>(items.size()), Count(std::string(text) + "|", "|")) << text;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(std::string(items[i]), Field(text, static_cast<int>(i + 1), "|")) << text;
        }
        FieldSplit split(text, '|');
        EXPECT_EQ(split.Count(), static_cast<int>(items.size()));
        // FieldSplit numbers its fields from 1, and numbers outside 1..Count give an empty text.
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
    // The last piece " b" has no terminator and is dropped, while the empty piece between two
    // terminators is kept.
    const auto lines = SplitTerminated("a\r\r b", '\r');
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "a");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(SplitTerminated("no end", '\r').empty());
}

// The word-at-a-time walks give the items SplitItems gives, for separators at every place
// of an 8-byte word, runs of them and texts of every length around a word's size.
TEST(TextWalker, LeadingItemsAndFieldSplitMatchSplitItems) {
    std::mt19937 random(811);
    const std::string alphabet = "||||ab^c\x80\x7c\x01\xfd";
    FieldSplit split;
    for (int k = 0; k < 3000; ++k) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        const std::vector<std::string_view> items = SplitItems(text, '|');
        // One FieldSplit is reused through Reset in every round, so any state left over from a
        // longer earlier text would show here.
        split.Reset(text, '|');
        ASSERT_EQ(split.Items(), items) << text;
        // The count runs from 0 to two past the item count, so both short and overfull requests
        // are tried.
        const int count = static_cast<int>(random() % (items.size() + 3));
        // Prefilled "stale" views prove that SplitLeadingItems also clears the slots it has no
        // item for.
        std::vector<std::string_view> fields(static_cast<std::size_t>(count), "stale");
        const int found = SplitLeadingItems(text, '|', fields.data(), count);
        ASSERT_EQ(found, std::min(count, static_cast<int>(items.size()))) << text;
        for (int i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(i);
            ASSERT_EQ(fields[at], i < found ? items[at] : std::string_view()) << text << " " << i;
        }
    }
}

TEST(TextWalker, CopyTextOfEveryShortSize) {
    const std::string source = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (std::size_t size = 0; size < source.size(); ++size) {
        // Guard dots on both sides of the target expose any write before it or past the copied
        // size.
        std::string out(source.size() + 2, '.');
        char* end = CopyText(std::string_view(source).substr(1, size), &out[1]);
        EXPECT_EQ(end - &out[1], static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(out, "." + source.substr(1, size) + std::string(source.size() + 1 - size, '.'));
    }
}

TEST(TextWalker, CursorRestAndReuse) {
    ItemCursor cursor("a\rb\rc", '\r');
    std::string_view item;
    ASSERT_TRUE(cursor.Next(item));
    // Rest is the text after the separator that ended the item just read.
    EXPECT_EQ(cursor.Rest(), "b\rc");
    FieldSplit split("1|2|3", '|');
    split.Reset("x", '|');
    EXPECT_EQ(split.Count(), 1);
    EXPECT_EQ(split.Field(1), "x");
}

}  // namespace
}  // namespace vessilo
