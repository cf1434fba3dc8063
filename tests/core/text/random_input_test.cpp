// Any byte sequence goes through the text operations, templates and date formats without a
// fault; run under the sanitizers this finds reads outside the texts.
#include <gtest/gtest.h>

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

TEST(RandomInput, TextOperationsTemplatesAndDates) {
    std::mt19937 random(20111205);
    for (int round = 0; round < 3000; ++round) {
        const std::string a = RandomText(random, 40);
        const std::string b = RandomText(random, 4);
        const int n = static_cast<int>(random() % 20) - 5;
        Field(a, n, b);
        Count(a, b);
        Find(a, b, n);
        ReplaceAll(a, b, a);
        Mid(a, n, n + 3);
        PadLeft(a, n, b);
        ReadInteger(a);
        ReadDecimal(a);
        DecimalText(ReadDecimal(a), n);
        GetRecordField(a, n, b, "d");
        FieldPosition(a, b, b);
        AddToList(a, b, b);
        GetKeyValue(b, a, b);
        ClearPlaceholders(a, b);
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
