#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/list_ops.h"

namespace vessilo {
namespace {

// The in-place list addition grows a list exactly as repeated AddToList calls do, trailing
// separators and items that are empty or already present included.
TEST(AddToListInPlace, SameListsAsAddToList) {
    std::mt19937 random(138);
    const std::vector<std::string> items = {"GLUCOSE", "INTAKES", "PUMP BOLUS", "PUMP BASERATE",
                                            "", "^", "GLUCOSE^INTAKES", "G"};
    for (int run = 0; run < 2000; ++run) {
        std::string expected = run % 3 == 0 ? "" : items[random() % items.size()];
        std::string list = expected;
        for (int k = 0; k < 12; ++k) {
            const std::string& item = items[random() % items.size()];
            expected = AddToList(expected, item, "^");
            AddToListInPlace(list, item, '^');
            ASSERT_EQ(list, expected) << "run " << run << " step " << k << " item " << item;
        }
    }
}

// AddToList by its definition: the item goes on unless separator + item + separator occurs
// in separator + list + separator, and a separator goes on first unless the list is empty,
// equals the item or already ends with one. Checked over lists and items built from pieces
// that make partial and overlapping matches likely.
TEST(AddToList, FollowsItsDefinition) {
    std::mt19937 random(2026);
    const std::vector<std::string> pieces = {"A", "B", "AB", "^", "~~", "", "BA"};
    const std::vector<std::string> separators = {"^", "~~", "", "AB"};
    auto text = [&](int most) {
        std::string out;
        for (int n = static_cast<int>(random() % (most + 1)); n > 0; --n) {
            out += pieces[random() % pieces.size()];
        }
        return out;
    };
    for (int k = 0; k < 20000; ++k) {
        const std::string list = text(6), item = text(3);
        const std::string& separator = separators[random() % separators.size()];
        const std::string haystack = separator + list + separator;
        const std::string needle = separator + item + separator;
        const bool present = !haystack.empty() && !needle.empty() &&
                             haystack.find(needle) != std::string::npos;
        std::string expected = list;
        const bool endsWithSeparator = list.size() >= separator.size() &&
                                       list.compare(list.size() - separator.size(),
                                                    separator.size(), separator) == 0;
        if (!list.empty() && list != item && !endsWithSeparator) expected += separator;
        if (!present) expected += item;
        ASSERT_EQ(AddToList(list, item, separator), expected)
            << "list '" << list << "' item '" << item << "' separator '" << separator << "'";
    }
}

}  // namespace
}  // namespace vessilo
