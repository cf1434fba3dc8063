#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>

#include "core/format/date.h"
#include "core/format/format_text.h"
#include "core/records/import_record.h"

namespace vessilo {
namespace {

// The record loops' direct digit writers give exactly what the template formatters give, for
// every date value a record can carry (negative and extreme ones included).
TEST(RecordDigits, SameAsTheTemplateFormatters) {
    std::mt19937 random(1970);
    std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
    std::vector<DateValue> values = {0, -1, 1, 86399, 86400, std::numeric_limits<int32_t>::max(),
                                     std::numeric_limits<int32_t>::min()};
    for (int k = 0; k < 50000; ++k) values.push_back(any(random));
    for (const DateValue t : values) {
        ASSERT_EQ(DateDigits(t), FormatDate(kRecordDateTemplate, t)) << t;
        ASSERT_EQ(TimeDigits(t, true), FormatDate(kRecordTimeSecondsTemplate, t)) << t;
        ASSERT_EQ(TimeDigits(t, false), FormatDate(kRecordTimeTemplate, t)) << t;
    }
    for (int64_t n : {int64_t{-123}, int64_t{-1}, int64_t{0}, int64_t{7}, int64_t{99},
                      int64_t{100}, int64_t{999}, int64_t{1000}, int64_t{123456789012}}) {
        EXPECT_EQ(RecordNumberText(n), FormatText(kRecordNumberTemplate, n)) << n;
    }
}

}  // namespace
}  // namespace vessilo
