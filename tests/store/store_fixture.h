#pragma once
// What the store's tests share: a scratch folder, long controller histories built with the
// HXF builder and cut into slices that keep the controller's record numbers, their records
// through the real library, meter imports, and a store's content as comparable text.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/open_data/json_writer.h"
#include "core/store/store.h"
#include "tests/store/long_history.h"
#include "tests/open_data/library_lines.h"

namespace store_test {

using store_history::LongHistory;
using store_history::Slice;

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
