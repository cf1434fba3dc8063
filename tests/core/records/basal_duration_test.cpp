// The basal duration rule that the host import file and the open-data model share, and the
// host file's text of it (minutes with two decimals).
#include "core/records/basal_duration.h"

#include <gtest/gtest.h>

#include "core/format/format_text.h"
#include "core/importers/history/history_mapping.h"

namespace vessilo {
namespace {

TEST(BasalDuration, LastsUntilTheNearestLaterEndWithinZeroAndSixtyDays) {
    const int64_t sixtyDays = int64_t{86400} * 60;
    struct Case {
        const char* what;
        bool withEnd;
        int64_t end, start, seconds;
        const char* hostText;
    } const cases[] = {
        {"no later record ends it", false, 0, 1000, 0, "0"},
        {"an end 90 s later", true, 1090, 1000, 90, "1.50"},
        {"an end a whole hour later", true, 4600, 1000, 3600, "60.00"},
        {"an end at the same moment", true, 1000, 1000, 0, "0"},
        {"an end before the start (clock set back)", true, 400, 1000, 0, "0"},
        {"an end 20 s later", true, 1020, 1000, 20, "0.33"},
        {"an end beyond sixty days", true, sixtyDays + 5000, 1000, sixtyDays, "86400.00"},
    };
    for (const Case& c : cases) {
        BasalDurationChain chain;
        if (c.withEnd) chain.EndAt(c.end);
        EXPECT_EQ(chain.SecondsFrom(c.start), c.seconds) << c.what;
        EXPECT_EQ(BasalDurationText(chain, static_cast<DateValue>(c.start)), c.hostText) << c.what;
    }
}

TEST(BasalDuration, TheNearestEndIsTheLastOneMetWalkingFromTheNewest) {
    BasalDurationChain chain;
    chain.EndAt(9000);
    chain.EndAt(5000);  // met later in the walk, so nearer to an older start
    EXPECT_EQ(chain.SecondsFrom(2000), 3000);
}

// The text is worked out with integers; it must be the decimal text of seconds / 60.0 that
// host import files have always carried, for every duration the chain can give.
TEST(BasalDuration, TextIsTheDecimalMinutesOfEveryPossibleDuration) {
    BasalDurationChain chain;
    chain.EndAt(BasalDurationChain::kLongestSeconds);
    int wrong = 0;
    for (int64_t seconds = 1; seconds <= BasalDurationChain::kLongestSeconds && wrong < 5;
         ++seconds) {
        const std::string expected = ZeroPaddedDecimal(static_cast<double>(seconds) / 60.0, 3, 2);
        const std::string text = BasalDurationText(
            chain, static_cast<DateValue>(BasalDurationChain::kLongestSeconds - seconds));
        if (text != expected) {
            ++wrong;
            ADD_FAILURE() << seconds << " s: " << text << " instead of " << expected;
        }
    }
}

}  // namespace
}  // namespace vessilo
