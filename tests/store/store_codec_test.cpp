// The store keeps every value of every record: documents of many generated histories (damaged
// and odd ones included) come back as the same JSON; records with every member set come back
// with every member; damaged bytes are refused, never read past.

#include <gtest/gtest.h>

#include <random>

#include "core/open_data/csv_writer.h"
#include "core/store/record_codec.h"
#include "tests/equipment/hxf_builder/random_history.h"
#include "tests/store/store_fixture.h"

namespace {

using namespace store_test;
using namespace vessilo::open_data;
using vessilo::store::DecodeRecord;
using vessilo::store::EncodeRecord;

// Forty seeds cover every pairing of the two shape flags: crcDamage is set on each multiple of 3
// and oddities on each even seed, so seed 6 has both and seed 1 has neither. Each seed gets its
// own scratch store, so no records carry over between rounds.
TEST(StoreCodec, GeneratedHistoriesComeBackAsTheSameDocument) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        hxf::RandomShape shape;
        shape.crcDamage = seed % 3 == 0;
        shape.oddities = seed % 2 == 0;
        const Document original = Read(hxf::RandomHistory(seed, shape));
        Scratch scratch;
        auto store = Open(scratch.File("s.sqlite"));
        Add(*store, original);
        const auto held = All(*store);
        // A document without records leaves nothing that Read returns. Otherwise the records must
        // come back as exactly one document, because the store holds one device.
        ASSERT_EQ(held.size(), original.data.empty() ? 0u : 1u);
        if (held.empty()) continue;
        // The store keeps the records, not the moves of the device clock between them.
        Document expected = original;
        expected.clockMoves.clear();
        // Json zeroes the export moment and drops file and port, so this compares records,
        // problems and the device's fixed facts.
        EXPECT_EQ(Json(held[0]), Json(expected));
        EXPECT_TRUE(Faults(*store).empty());
    }
}

// One record of each kind with every member set to something other than its default.
std::vector<Datum> EveryMember() {
    // Every datum shares the time 2025-06-30 23:59:58 and has its own history record number from 1
    // to 7, so no two are taken for the same record.
    std::vector<Datum> data;
    auto add = [&](Payload payload, int record) {
        Datum d;
        d.deviceTime = {2025, 6, 30, 23, 59, 58};
        d.origin = {"history", record};
        d.payload = std::move(payload);
        data.push_back(std::move(d));
    };
    // The second note holds a comma and quotes, which the JSON and CSV writers must both escape
    // for AllText to match.
    Smbg smbg{601, true, Smbg::Range::High, 600, true, false, true, false, {"Before Meal", "Sport, \"hard\""}};
    add(smbg, 1);
    add(Bolus{Bolus::Kind::DualSquare, Decimal{125, 2}, Decimal{-5, 1}, Decimal{175, 2}, 5400000}, 2);
    // Its Origin names history record 2, the same origin as the bolus added above.
    Wizard w{Decimal{1, 1}, Decimal{2, 2}, Decimal{3, 3}, Decimal{4, 1}, Decimal{5, 1}, Origin{"history", 2},
             45, 180, 10, 50, 110, 150, 77, true};
    add(w, 3);
    add(Basal{Basal::Delivery::Temp, Decimal{85, 2}, Decimal{5, 1}, 3600000, 1800000, std::string("Sport")}, 4);
    add(Food{60, true}, 5);
    DeviceEvent e;
    e.kind = DeviceEvent::Kind::Alarm;
    e.alarmNumber = 17;
    e.timeRemaining = 30;
    e.volumeRemaining = 150;
    e.from = DeviceTime{2025, 6, 30, 1, 0, 0};
    e.to = DeviceTime{2025, 6, 30, 2, 0, 0};
    e.alarmType = "occlusion";
    e.alarmName = "AlrmHAZ_PUMP_OCCL";
    e.alarmText = "Occlusion \xC3\xA9";
    e.category = "hazard";
    e.status = "suspended";
    e.reason = "deactivated";
    e.recordType = "eLogHist";
    add(e, 6);
    add(DailyTotal{DeviceTime{2025, 6, 30, 0, 0, 0}, Decimal{1605, 2}, Decimal{-1, 2}, Decimal{1604, 2}, true, false,
                   true, "E42"},
        7);
    return data;
}

// Joins the JSON with each CSV file's name and bytes. A member that either writer loses then shows
// as a difference in one string.
std::string AllText(const Document& d) {
    std::string text = WriteJson(d);
    for (const auto& [name, bytes] : WriteCsvFiles(d)) text += name + "\n" + bytes;
    return text;
}

TEST(StoreCodec, EveryMemberOfEveryKindSurvives) {
    Document original;
    original.source = Controller();
    original.data = EveryMember();
    // decoded starts as a copy, and each datum's payload and time are then reset. A decode that
    // fills in nothing therefore leaves a visible difference.
    Document decoded = original;
    for (size_t i = 0; i < original.data.size(); ++i) {
        decoded.data[i].payload = Payload();
        decoded.data[i].deviceTime = {};
        ASSERT_TRUE(DecodeRecord(EncodeRecord(original.data[i]), decoded.data[i])) << i;
        // Equal content gives equal bytes: identity compares bytes.
        EXPECT_EQ(EncodeRecord(decoded.data[i]), EncodeRecord(original.data[i])) << i;
    }
    EXPECT_EQ(AllText(decoded), AllText(original));

    PumpSettings settings;
    settings.deviceTime = {2025, 6, 30, 12, 0, 0};
    settings.activeSchedule = "Weekday";
    settings.basalSchedules["Weekday"] = {{0, Decimal{85, 2}}, {1800000, Decimal{9, 1}}};
    settings.carbRatio = {{0, Decimal{10, 0}}};
    settings.insulinSensitivity = {{0, Decimal{50, 0}}};
    settings.bgTarget = {{0, 100, 150}};
    settings.deviceSettings = {{"Lang", "de"}, {"Beep", ""}};
    original.pumpSettings = settings;
    // Settings and problems use their own codecs. Each returns an optional, which is empty when it
    // refuses.
    decoded.pumpSettings = vessilo::store::DecodeSettings(vessilo::store::EncodeSettings(settings));
    ASSERT_TRUE(decoded.pumpSettings);
    // The second problem has no record and no time, so absent members must come back absent, not
    // as zero.
    original.problems = {{"history", 12, "CRC failed", DeviceTime{2025, 6, 30, 3, 0, 0}}, {"import", {}, "x", {}}};
    for (const auto& p : original.problems) {
        const auto back = vessilo::store::DecodeProblem(vessilo::store::EncodeProblem(p));
        ASSERT_TRUE(back);
        decoded.problems.push_back(*back);
    }
    EXPECT_EQ(AllText(decoded), AllText(original));
}

TEST(StoreCodec, DamagedBytesAreRefusedNeverReadPast) {
    // A fixed seed makes the byte flips the same on every run.
    std::mt19937_64 rng(5);
    for (const Datum& datum : EveryMember()) {
        const std::string bytes = EncodeRecord(datum);
        // Every proper prefix must be refused, from the empty one up to one byte short. This means
        // truncation is noticed at each position.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            Datum out;
            EXPECT_FALSE(DecodeRecord(std::string_view(bytes).substr(0, cut), out)) << cut;
        }
        Datum out;
        // One trailing byte is refused too, so a decode must use exactly all the bytes it is
        // given.
        EXPECT_FALSE(DecodeRecord(bytes + "x", out));
        for (int flip = 0; flip < 500; ++flip) {
            // Each try copies the good bytes again, so only one random byte differs from them.
            std::string damaged = bytes;
            damaged[rng() % damaged.size()] = static_cast<char>(rng());
            DecodeRecord(damaged, out);  // any answer, but within the bytes (ASan run)
        }
    }
}

}  // namespace
