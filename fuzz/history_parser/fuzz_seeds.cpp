// Writes the fuzz seed corpus: well-formed files of several shapes and a few faulty ones,
// all from the HXF builder.

#include <cstdio>
#include <string>

#include "tests/equipment/hxf_builder/demo_file.h"
#include "tests/equipment/hxf_builder/random_history.h"

namespace {

// Returns false when the file cannot be opened, fully written or closed; fclose runs even after a
// short write.
bool Write(const std::string& folder, const std::string& name, const hxf::Bytes& bytes) {
    const std::string path = folder + "/" + name;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && ok;
}

// Three days of basal, alarm, bolus, suspend, resume, remote-hazard and download records, numbered
// from history 7 and alarm 3, with two records given status 4.
hxf::HxfFile SmallDays() {
    hxf::HxfFile f;
    f.firstHistoryNumber = 7;
    f.firstAlarmNumber = 3;
    f.Day(2008, 12, 30);
    f.Basal("01:00", 90);
    f.Alarm("02:00", 17);
    f.Bolus("03:00", 100, 0, 0, hxf::kFlagU);
    f.Day(2026, 1, 1, hxf::DayMarks{false, true});
    f.Record("04:00", hxf::kSuspend);
    f.Record("05:00", hxf::kResume);
    f.Alarm("05:00", 20);
    f.Day(2026, 1, 2);
    f.Basal("00:00", 100).status = 4;
    f.Record("06:00", hxf::kRemoteHaz, hxf::AlarmDetails({2026, 1, 2, 6, 0, 0}, 13));
    f.Alarm("06:00", 13).status = 4;
    f.Record("07:00", hxf::kDownload);
    return f;
}

// Days without marks between marked days, one of hidden records only; alarms outside every
// day and one that failed its CRC.
hxf::HxfFile GapsAndStrayAlarms() {
    hxf::HxfFile f;
    f.firstAlarmNumber = 20;
    f.Day(2026, 2, 1);
    f.Alarm("07:00", 21);
    f.Day(2026, 2, 2);
    f.Basal("08:00", 100);
    f.Alarm("09:00", 14).status = 4;
    f.Bolus("10:00", 200);
    f.Day(2026, 2, 3, hxf::DayMarks{false, false});
    f.Record("08:00", hxf::kBolus | hxf::kHidden, hxf::BolusDetails(100));
    f.Day(2026, 2, 4);
    f.Bolus("08:00", 100);
    f.Alarm("08:00", 17);
    f.Day(2026, 2, 5, hxf::DayMarks{false, false});
    f.Glucose("08:00", 140, "Control");
    f.Day(2026, 2, 6);
    f.Record("08:00", hxf::kSuspend);
    f.Record("09:00", hxf::kResume);
    // This alarm's alarmWhen lies apart from the date of the day it is listed under.
    f.Alarm("09:00", 20).alarmWhen = hxf::DateTime{2019, 5, 5, 9, 0, 0};
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hxf-fuzz-seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = Write(folder, "demo_week.hxf", hxf::DemoWeek().Build());
    // The call comes before `&& ok`, so every file is still written after an earlier failure.
    ok = Write(folder, "small_days.hxf", SmallDays().Build()) && ok;
    ok = Write(folder, "two_weeks.hxf", hxf::FullCapacity(280, 140).Build()) && ok;
    hxf::HxfFile old = SmallDays();
    // The same records as small_days.hxf under another format revision.
    old.hxfRevision = {0, 1, 2};
    ok = Write(folder, "old_format.hxf", old.Build()) && ok;
    hxf::HxfFile empty;
    ok = Write(folder, "no_records.hxf", empty.Build()) && ok;
    // Serialized from the message list itself, so that the last message can be flagged with a
    // wrong checksum before the bytes are made.
    std::vector<hxf::Message> messages = SmallDays().Messages();
    messages.back().badChecksum = true;
    ok = Write(folder, "bad_checksum.hxf", hxf::Serialize(messages)) && ok;
    hxf::HxfFile gaps = SmallDays();
    // history[2] and history[4] must exist in SmallDays' history, so taking records out of
    // SmallDays can break these two lines.
    gaps.history[2].flags = hxf::kFlagE;
    gaps.history[4].number = 40;
    ok = Write(folder, "out_of_order.hxf", gaps.Build()) && ok;
    ok = Write(folder, "gaps_and_stray_alarms.hxf", GapsAndStrayAlarms().Build()) && ok;
    // Multi-day histories with records that failed their CRC, and odd shapes.
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        hxf::RandomShape shape;
        shape.crcDamage = seed % 2 == 1;
        shape.oddities = seed > 4;
        ok = Write(folder, "random_" + std::to_string(seed) + ".hxf",
                   hxf::RandomHistory(seed, shape).Build()) && ok;
    }
    return ok ? 0 : 1;
}
