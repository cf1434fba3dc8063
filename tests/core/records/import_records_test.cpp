// Typed import records: the values come back as they went in (doubled carets reduced, as the
// transfer always did), in the order asked for, and the block lines join them with "|".

#include "core/records/import_records.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace vessilo {
namespace {

// The transfer's own rule over a whole text: every "^^" becomes "^", left to right.
std::string ReducedCarets(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] == '^') ++i;
    }
    return out;
}

TEST(ImportRecords, CaretsAreReducedWithinEachValue) {
    struct Case {
        std::vector<std::string_view> values;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{"000", "DEL^^TEMP"}, "000|DEL^TEMP||||||||||||||"},
        {{"^^^", "^^^^"}, "^^|^^||||||||||||||"},
        // Carets of two neighbouring values are not a pair: "|" stands between them.
        {{"a^", "^b"}, "a^|^b||||||||||||||"},
        {{}, "|||||||||||||||"},
    };
    for (const Case& c : cases) {
        ImportRecords records;
        records.Add(c.values.data(), static_cast<int>(c.values.size()));
        ASSERT_EQ(records.Count(), 1u);
        EXPECT_EQ(records.Line(0), c.line);
    }
}

TEST(ImportRecords, OrderBlankLinesAndText) {
    ImportRecords records;
    const std::string_view first[] = {"000", "01012020"};
    const std::string_view second[] = {"001", "02012020", "0800"};
    records.Add(first, 2);
    records.Add(second, 3);
    records.Reverse();
    records.AddBlankLine();
    ASSERT_EQ(records.Count(), 3u);
    EXPECT_EQ(records.Field(0, field::kNo), "001");
    EXPECT_EQ(records.Field(0, field::kTime), "0800");
    EXPECT_EQ(records.Field(1, field::kDate), "01012020");
    EXPECT_EQ(records.Field(1, field::kParseInfo), "");
    EXPECT_TRUE(records.IsBlankLine(2));
    EXPECT_FALSE(records.IsBlankLine(0));
    std::string text = "head\r";
    records.AppendText(text);
    EXPECT_EQ(text, "head\r001|02012020|0800|||||||||||||\r000|01012020||||||||||||||\r\r");
}

// Over many generated records, each field reads back as the transfer's rule over the joined
// line would have left it, whatever mix of carets, empty and long values.
TEST(ImportRecords, FieldsMatchTheReducedLineForGeneratedValues) {
    std::mt19937 random(7);
    const std::string alphabet = "^^^ab0";
    ImportRecords records;
    std::vector<std::vector<std::string>> made;
    for (int k = 0; k < 2000; ++k) {
        std::vector<std::string> values(static_cast<std::size_t>(random() % (field::kCount + 1)));
        for (std::string& value : values) {
            const std::size_t length = random() % 6;
            for (std::size_t i = 0; i < length; ++i) value += alphabet[random() % alphabet.size()];
        }
        std::vector<std::string_view> views(values.begin(), values.end());
        records.Add(views.data(), static_cast<int>(views.size()));
        made.push_back(values);
    }
    for (std::size_t k = 0; k < made.size(); ++k) {
        for (int f = 0; f < field::kCount; ++f) {
            const std::string expected = f < static_cast<int>(made[k].size())
                                             ? ReducedCarets(made[k][static_cast<std::size_t>(f)])
                                             : std::string();
            ASSERT_EQ(records.Field(k, f), expected) << k << " " << f;
        }
    }
}

}  // namespace
}  // namespace vessilo
