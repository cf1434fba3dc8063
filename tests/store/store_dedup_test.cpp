// The duplicate rule on generated histories: slices of one long controller history that
// overlap by days, added in random order and again, leave exactly the long history; a
// meter's memory read again and again leaves exactly its readings; a log reset and a
// conflict keep both records.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "tests/store/store_fixture.h"

namespace {

using namespace store_test;
using vessilo::open_data::Smbg;

TEST(StoreDedup, OverlappingSlicesInAnyOrderLeaveExactlyTheWholeHistory) {
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Scratch scratch;
        const int days = 50;
        const hxf::HxfFile whole = LongHistory(seed, days);
        // Weekly reads that overlap by two days, some twice, in random order.
        std::vector<std::pair<int, int>> reads;
        for (int first = 0; first < days; first += 5) reads.push_back({first, std::min(days - 1, first + 6)});
        std::mt19937_64 rng(seed);
        for (int again = 0; again < 3; ++again) reads.push_back(reads[rng() % reads.size()]);
        std::shuffle(reads.begin(), reads.end(), rng);

        auto store = Open(scratch.File("s.sqlite"));
        int added = 0;
        for (const auto& [first, last] : reads) {
            const auto counts = Add(*store, Read(Slice(whole, first, last)));
            EXPECT_EQ(counts.conflicting, 0);
            added += counts.added;
        }
        const Document single = Read(whole);
        EXPECT_EQ(added, static_cast<int>(single.data.size()));
        const auto held = All(*store);
        ASSERT_EQ(held.size(), 1u);
        // Every record once, with its content: the same bytes as one import of the whole
        // (the daily totals included).
        EXPECT_EQ(Json(held[0]), Json(single));
        EXPECT_TRUE(Faults(*store).empty());
    }
}

// Readings as (minute, value), in order, for comparing multisets.
std::vector<std::pair<int, int>> Readings(const std::vector<Document>& documents) {
    std::vector<std::pair<int, int>> out;
    for (const auto& d : documents) {
        for (const auto& datum : d.data) {
            out.push_back({datum.deviceTime.hour * 60 + datum.deviceTime.minute,
                           std::get<Smbg>(datum.payload).value});
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(StoreDedup, MeterReadingsCountAsAMultiset) {
    Scratch scratch;
    auto store = Open(scratch.File("s.sqlite"));
    // Three equal readings in one minute are three readings, once.
    const std::vector<std::pair<int, int>> memory = {{60, 100}, {61, 120}, {61, 120}, {61, 120}, {90, 80}};
    EXPECT_EQ(Add(*store, MeterImport(memory)).added, 5);
    const auto again = Add(*store, MeterImport(memory));
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyThere, 5);
    auto sorted = memory;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(Readings(All(*store)), sorted);
    // The meter read later: a fourth equal reading in that minute and one more; max(k, stored).
    auto later = memory;
    later.push_back({61, 120});
    later.push_back({95, 140});
    EXPECT_EQ(Add(*store, MeterImport(later)).added, 2);
    std::sort(later.begin(), later.end());
    EXPECT_EQ(Readings(All(*store)), later);
    EXPECT_TRUE(Faults(*store).empty());
}

TEST(StoreDedup, MeterMemoryReadAtRandomMomentsLeavesExactlyItsReadings) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937_64 rng(seed);
        // A meter that holds its last 20 readings; equal readings in one minute are common.
        std::vector<std::pair<int, int>> history;
        int minute = 0;
        for (int i = 0; i < 80; ++i) {
            if (rng() % 3 != 0) minute += 1 + static_cast<int>(rng() % 30);
            history.push_back({minute, rng() % 4 == 0 ? 120 : 60 + static_cast<int>(rng() % 200)});
        }
        std::vector<std::vector<std::pair<int, int>>> reads;
        for (size_t end = 5; end <= history.size(); end += 1 + rng() % 12) {
            reads.emplace_back(history.begin() + static_cast<long>(end > 20 ? end - 20 : 0),
                               history.begin() + static_cast<long>(end));
        }
        reads.emplace_back(history.end() - 20, history.end());
        reads.push_back(reads[rng() % reads.size()]);
        std::shuffle(reads.begin(), reads.end(), rng);

        Scratch scratch;
        auto store = Open(scratch.File("s.sqlite"));
        for (const auto& read : reads) Add(*store, MeterImport(read));
        // Every reading that was ever read is there once; the meter's own order of equal
        // readings in one minute cannot be told apart, so compare as multisets.
        std::vector<std::pair<int, int>> everRead;
        std::map<std::pair<int, int>, int> most;
        for (const auto& read : reads) {
            std::map<std::pair<int, int>, int> k;
            for (const auto& r : read) most[r] = std::max(most[r], ++k[r]);
        }
        for (const auto& [reading, count] : most) everRead.insert(everRead.end(), count, reading);
        EXPECT_EQ(Readings(All(*store)), everRead);
        EXPECT_TRUE(Faults(*store).empty());
    }
}

TEST(StoreDedup, AHistoryAfterALogResetKeepsBoth) {
    Scratch scratch;
    auto store = Open(scratch.File("s.sqlite"));
    // The same record numbers again, ten days later: other records.
    const Document before = Read(LongHistory(7, 10, 0, 500));
    const Document after = Read(LongHistory(8, 10, 10, 500));
    EXPECT_EQ(Add(*store, before).added, static_cast<int>(before.data.size()));
    const auto counts = Add(*store, after);
    EXPECT_EQ(counts.added, static_cast<int>(after.data.size()));
    EXPECT_EQ(counts.conflicting, 0);
    EXPECT_EQ(Add(*store, after).added, 0);
    EXPECT_EQ(Add(*store, before).added, 0);
    ASSERT_EQ(All(*store).size(), 1u);
    EXPECT_EQ(All(*store)[0].data.size(), before.data.size() + after.data.size());
    EXPECT_TRUE(Faults(*store).empty());
}

TEST(StoreDedup, AConflictKeepsBothAndIsListed) {
    Scratch scratch;
    auto store = Open(scratch.File("s.sqlite"));
    const Document first = Read(LongHistory(3, 2));
    Add(*store, first);
    // The same record (log, number, time) read with another amount.
    Document changed = first;
    auto it = std::find_if(changed.data.begin(), changed.data.end(), [](const auto& d) {
        return std::holds_alternative<vessilo::open_data::Bolus>(d.payload);
    });
    ASSERT_NE(it, changed.data.end());
    std::get<vessilo::open_data::Bolus>(it->payload).normal = vessilo::open_data::Decimal{123, 2};
    const auto counts = Add(*store, changed);
    EXPECT_EQ(counts.conflicting, 1);
    EXPECT_EQ(counts.added, 0);
    const auto held = All(*store);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].data.size(), first.data.size() + 1);
    int listed = 0;
    for (const auto& p : held[0].problems) {
        if (p.reason.find("conflicting") != std::string::npos && p.record == it->origin.record) ++listed;
    }
    EXPECT_EQ(listed, 1);
    vessilo::store::StoreInfo info;
    ASSERT_TRUE(store->Info(info).ok());
    EXPECT_EQ(info.conflicts, 1);
    EXPECT_TRUE(Faults(*store).empty());
    // Read a third time: nothing new, no new conflict.
    const auto third = Add(*store, changed);
    EXPECT_EQ(third.added + third.conflicting, 0);
}

}  // namespace
