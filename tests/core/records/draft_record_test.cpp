// A draft's owned texts live in its own room while they fit and in strings beyond; either
// way the record stored holds exactly the values given, however many there are and however
// long, and a cleared draft reused line after line keeps nothing of the line before.
#include "core/records/draft_record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/records/import_records.h"

namespace vessilo {
namespace {

TEST(DraftRecord, StoresEveryValueWhetherItFitsItsRoomOrNot) {
    std::mt19937 random(11);
    DraftRecord draft;
    ImportRecords records;
    std::vector<std::vector<std::string>> expected;
    const std::string literal = "15";
    for (int n = 0; n < 2000; ++n) {
        draft.Clear();
        std::vector<std::string> values(field::kCount);
        for (int f = 0; f < field::kCount; ++f) {
            switch (random() % 4) {
                case 0:  // left empty
                    break;
                case 1:
                    draft.Set(f, literal);
                    values[static_cast<size_t>(f)] = literal;
                    break;
                default: {
                    // Mostly short, sometimes longer than the whole room.
                    const size_t length = random() % 8 == 0 ? random() % 200 : random() % 12;
                    std::string text(length, static_cast<char>('a' + random() % 26));
                    if (random() % 3 == 0) {
                        draft.Own(f) = text;
                    } else {
                        draft.Own(f, text);
                    }
                    values[static_cast<size_t>(f)] = text;
                    text.assign(text.size(), 'Z');  // the draft holds its own copy
                }
            }
        }
        draft.StoreIn(records);
        expected.push_back(values);
    }
    ASSERT_EQ(records.Count(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        for (int f = 0; f < field::kCount; ++f) {
            ASSERT_EQ(records.Field(k, f), expected[k][static_cast<size_t>(f)])
                << "record " << k << " field " << f;
        }
    }
}

}  // namespace
}  // namespace vessilo
