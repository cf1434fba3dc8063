// Any byte sequence goes through the text operations, templates and date formats without a
// fault, and the text operations keep the bounds their headers state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "core/format/date.h"
#include "core/format/format_text.h"
#include "core/records/import_record.h"
#include "core/records/transfer_block.h"
#include "core/text/list_ops.h"
#include "core/text/text_ops.h"

namespace vessilo {
namespace {

std::string RandomText(std::mt19937& random, std::size_t maxLength) {
    // Mostly the characters that steer the operations, and now and then any byte.
    static const char kSteering[] = "%\\'.-+0123456789ybwliqfdsxXcmhi[]|^=#~\r\n \t$";
    std::string text(random() % (maxLength + 1), '\0');
    for (char& c : text) {
        c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                              : kSteering[random() % (sizeof kSteering - 1)];
    }
    return text;
}

bool Within(std::string_view part, std::string_view whole) {
    return whole.find(part) != std::string_view::npos;
}

// The text operations keep their stated bounds for any input: what they return lies within
// the text, positions point at what was found, widths and counts add up.
TEST(RandomInput, TextOperationsKeepTheirBounds) {
    std::mt19937 random(20111205);
    for (int round = 0; round < 3000; ++round) {
        const std::string a = RandomText(random, 40);
        const std::string b = RandomText(random, 4);
        const int n = static_cast<int>(random() % 20) - 5;
        SCOPED_TRACE(::testing::Message() << "round " << round << " n " << n);

        const std::string field = Field(a, n, b);
        EXPECT_TRUE(Within(field, a));
        if (n <= 0) {
            EXPECT_EQ(field, "");
        }

        const int count = Count(a, b);
        if (a.empty() || b.empty()) {
            EXPECT_EQ(count, 0);
        }
        EXPECT_LE(static_cast<size_t>(count) * b.size(), a.size());

        const int at = Find(a, b, n);
        if (at != 0) {
            EXPECT_GE(at, std::max(n, 1));
            EXPECT_EQ(a.compare(static_cast<size_t>(at - 1), b.size(), b), 0);
        } else if (!b.empty() && n <= 1) {
            EXPECT_FALSE(Within(b, a));
        }

        const std::string replaced = ReplaceAll(a, b, a);
        if (b.empty()) {
            EXPECT_EQ(replaced, a);
        }
        EXPECT_EQ(replaced.size(), a.size() + static_cast<size_t>(count) * a.size() -
                                       static_cast<size_t>(count) * b.size());

        const std::string mid = Mid(a, n, 3);
        EXPECT_LE(mid.size(), 3u);
        EXPECT_TRUE(Within(mid, a));
        EXPECT_EQ(PadLeft(a, n, b).size(), static_cast<size_t>(std::max(n, 0)));

        const int64_t whole = static_cast<int64_t>(random()) - (int64_t{1} << 31);
        EXPECT_EQ(ReadInteger(IntegerText(whole)), whole);
        ReadInteger(a);
        const double value = ReadDecimal(a);
        if (std::isfinite(value)) {
            const std::string text = DecimalText(value, n);
            const size_t point = text.find('.');
            if (n <= 0) {
                EXPECT_EQ(point, std::string::npos) << text;
            } else {
                ASSERT_NE(point, std::string::npos) << text;
                EXPECT_EQ(text.size() - point - 1, static_cast<size_t>(n)) << text;
            }
        }

        if (n <= 0) {
            EXPECT_EQ(GetRecordField(a, n, b, "d"), "d");
        }
        if (b.empty()) {
            EXPECT_EQ(FieldPosition(a, b, b), 0);
        }
        const std::string list = AddToList(a, b, b);
        EXPECT_EQ(list.compare(0, a.size(), a), 0) << "the list itself is kept";
        const std::string keyValue = GetKeyValue(b, a, b);
        EXPECT_TRUE(Within(keyValue, a));
        if (a.empty() || b.empty()) {
            EXPECT_EQ(keyValue, "");
        }
        EXPECT_LE(ClearPlaceholders(a, b).size(), a.size());
    }
}

// Templates, date formats and transfer blocks read any bytes without a fault; run under the
// sanitizers this finds reads outside the texts. Their results have no bound simple enough
// to state for random input.
TEST(RandomInput, TemplatesDatesAndBlocksReadAnyBytes) {
    std::mt19937 random(20111206);
    for (int round = 0; round < 3000; ++round) {
        const std::string a = RandomText(random, 40);
        const std::string b = RandomText(random, 4);
        const int n = static_cast<int>(random() % 20) - 5;
        FormatText(a, n, 2.5, a, int64_t{-7}, nullptr);
        FormatText(a);
        FormatDate(a, static_cast<DateValue>(random()));
        ParseCompactDate(a.substr(0, 12));
        ShowCompactDate(a, n % 3);
        ShowCompactTimestamp(a.substr(0, 12));
        MapNutrients(a, b, a, b);
        RecordDateValue(a, b);
        TransferBlock block(a);
        block.ForEachRecord([](const TransferBlock::Record& r) { r.Get("DATATYPE"); });
    }
}

}  // namespace
}  // namespace vessilo
