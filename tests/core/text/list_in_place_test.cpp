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

}  // namespace
}  // namespace vessilo
