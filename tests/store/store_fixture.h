#pragma once
// What the store's tests share: a scratch folder, long controller histories built with the
// HXF builder and cut into slices that keep the controller's record numbers, their records
// through the real library, meter imports, and a store's content as comparable text.

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/open_data/json_writer.h"
#include "core/store/store.h"
#include "tests/equipment/hxf_builder/hxf_builder.h"
#include "tests/open_data/library_lines.h"

namespace store_test {

using vessilo::open_data::Document;

struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vessilo-store-XXXXXX").string();
        path = ::mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~Scratch() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

inline vessilo::open_data::Source Controller() {
    vessilo::open_data::Source s;
    s.kind = "insulin-pump-controller";
    s.deviceNumber = 1000;
    s.model = "Vessilo (File)";
    s.serialNumber = "4711";
    s.deviceId = "Vessilo-4711";
    return s;
}

inline vessilo::open_data::Source Meter() {
    vessilo::open_data::Source s;
    s.kind = "blood-glucose-meter";
    s.deviceNumber = 148;
    s.model = "GM550";
    s.serialNumber = "M-9";
    s.deviceId = "GM550-M-9";
    return s;
}

// `days` days from 2025-01-01: a scheduled rate at midnight, boluses, glucose, carbohydrates,
// now and then a temporary rate and an alarm; every record numbered explicitly, so that a
// slice keeps the numbers the controller gave. `firstNumber` starts the history log (a log
// reset starts it again).
inline hxf::HxfFile LongHistory(uint64_t seed, int days, int startDay = 0, uint32_t firstNumber = 1000) {
    std::mt19937_64 rng(seed);
    auto between = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint64_t>(hi - lo + 1)); };
    hxf::HxfFile f;
    f.firstHistoryNumber = firstNumber;
    f.firstAlarmNumber = 300;
    static const int kMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 2025, month = 1, day = 1;
    auto next = [&] {
        if (++day > kMonth[month - 1] + (month == 2 && year % 4 == 0)) {
            day = 1;
            if (++month > 12) month = 1, ++year;
        }
    };
    for (int d = 0; d < startDay; ++d) next();
    for (int d = 0; d < days; ++d, next()) {
        f.Day(year, month, day);
        f.Basal("00:00", 60 + between(0, 40));
        for (int meal = 0; meal < 3; ++meal) {
            char time[8];
            std::snprintf(time, sizeof time, "%02d:%02d", 7 + meal * 5, between(0, 59));
            f.Glucose(time, static_cast<int16_t>(between(60, 250)), "Before Meal");
            f.Carbs(time, static_cast<int16_t>(between(10, 90)));
            f.Bolus(time, between(50, 900));
        }
        if (between(0, 3) == 0) f.Basal("18:30", 40, 90, 50);
        if (between(0, 4) == 0) f.Alarm("20:15", static_cast<int16_t>(between(1, 58)));
    }
    for (size_t i = 0; i < f.history.size(); ++i) f.history[i].number = f.HistoryNumber(i);
    for (size_t i = 0; i < f.alarms.size(); ++i) f.alarms[i].number = f.AlarmNumber(i);
    return f;
}

// The days [first, last] (day groups of `whole`, 0-based) with their alarms.
inline hxf::HxfFile Slice(const hxf::HxfFile& whole, int first, int last) {
    hxf::HxfFile part = whole;
    part.history.clear();
    part.alarms.clear();
    auto dayOf = [](const hxf::DateTime& t) { return t.year * 10000 + t.month * 100 + t.day; };
    int from = 0, to = 0;
    for (const auto& r : whole.history) {
        if (r.day == first && !from) from = dayOf(r.when);
        if (r.day == last) to = dayOf(r.when);
        if (r.day >= first && r.day <= last) part.history.push_back(r);
    }
    for (const auto& a : whole.alarms) {
        if (dayOf(a.when) >= from && dayOf(a.when) <= to) part.alarms.push_back(a);
    }
    return part;
}

// The records of a built file as the import reads them (the real library).
inline Document Read(const hxf::HxfFile& file) {
    Document d = opendata_test::ControllerDocument(opendata_test::LibraryText(file.Build()));
    d.source = Controller();
    return d;
}

// A meter import: (minute of 2025-03-01 from midnight, value) per reading, numbered in order.
inline Document MeterImport(const std::vector<std::pair<int, int>>& readings) {
    Document d;
    d.source = Meter();
    int number = 0;
    for (const auto& [minute, value] : readings) {
        vessilo::open_data::Datum datum;
        datum.deviceTime = {2025, 3, 1, minute / 60, minute % 60, 0};
        datum.origin = {"meter", ++number};
        vessilo::open_data::Smbg smbg;
        smbg.value = value;
        datum.payload = smbg;
        d.data.push_back(datum);
    }
    return d;
}

// The JSON of a document with its device's fixed facts: what two documents must share to
// hold the same records.
inline std::string Json(Document d) {
    d.exportedAtUtcMs = 0;
    d.source.file.reset();
    d.source.port.reset();
    return vessilo::open_data::WriteJson(d);
}

inline std::unique_ptr<vessilo::store::Store> Open(const std::string& path,
                                                   vessilo::store::OpenMode mode = vessilo::store::OpenMode::Create) {
    std::string error;
    auto s = vessilo::store::OpenStore(path, mode, error);
    if (!s) ADD_FAILURE() << error;
    return s;
}

inline vessilo::store::ImportCounts Add(vessilo::store::Store& s, const Document& d) {
    vessilo::store::ImportCounts counts;
    const auto outcome = s.Add(d, {1, "test"}, counts);
    EXPECT_TRUE(outcome.ok()) << outcome.error;
    return counts;
}

// Every device's records of the whole store.
inline std::vector<Document> All(vessilo::store::Store& s, vessilo::store::Selection selection = {}) {
    std::vector<Document> documents;
    vessilo::store::Period used;
    const auto outcome = s.Read(selection, documents, used);
    EXPECT_TRUE(outcome.ok()) << outcome.error;
    return documents;
}

inline std::vector<std::string> Faults(vessilo::store::Store& s) {
    std::vector<std::string> faults;
    const auto outcome = s.Check(faults);
    EXPECT_TRUE(outcome.ok()) << outcome.error;
    return faults;
}

}  // namespace store_test
