#pragma once
// The store: every import of one person's devices, kept on their own machine, without
// duplicates and without dropping real records that look alike (the rule: docs/store.md).
// One narrow interface; the engine behind it (SQLite on this machine) is chosen by Open.
// Failures come back as a message naming the cause; no exception leaves the store.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/open_data/open_data_model.h"

namespace vessilo::store {

// What one import adds beside its records.
struct ImportFacts {
    int64_t importedAtUtcMs = 0;
    std::string programVersion;
};

// What an import did to the store.
struct ImportCounts {
    int added = 0;
    int alreadyThere = 0;
    int conflicting = 0;  // same identity as a stored record, other content: kept as well
    int updated = 0;      // known records whose worked-out values this import knew further
};

// A period of device time, both ends inclusive, in seconds (open_data::CivilSeconds).
struct Period {
    int64_t first = INT64_MIN;
    int64_t last = INT64_MAX;
};

struct Selection {
    Period period;
    // When above 0, the period is instead the last `days` days up to the newest day any
    // selected device holds (whole days, midnight to midnight).
    int days = 0;
    std::vector<std::string> deviceIds;  // empty: every device of the store
};

struct DeviceInfo {
    open_data::Source source;  // kind, number, model, serial, deviceId; no file or port
    int64_t records = 0;
    std::optional<int64_t> oldest, newest;  // device time, seconds
};

struct ImportInfo {
    int64_t id = 0;
    std::string deviceId;
    int64_t importedAtUtcMs = 0;
    std::string programVersion;
    std::optional<std::string> file, port;
    ImportCounts counts;
};

struct StoreInfo {
    int schemaVersion = 0;
    std::vector<DeviceInfo> devices;
    std::vector<ImportInfo> imports;  // oldest first
    int64_t conflicts = 0;
};

// The outcome of an operation: empty error on success.
struct Outcome {
    std::string error;
    bool ok() const { return error.empty(); }
};

class Store {
  public:
    virtual ~Store() = default;

    // Adds every record, the settings and the problems of `document` in one transaction;
    // on failure the store is as it was before.
    virtual Outcome Add(const open_data::Document& document, const ImportFacts& facts,
                        ImportCounts& counts) = 0;
    // One document per selected device (empty when it holds nothing in the period), in
    // the order the store first saw them; records oldest first, each device's newest settings, the problems of the
    // period (conflicts among them). No zone: times are the devices' own.
    // `used` gets the period read (the resolved one for `days`).
    virtual Outcome Read(const Selection& selection, std::vector<open_data::Document>& out,
                         Period& used) = 0;
    virtual Outcome Info(StoreInfo& info) = 0;
    // The engine's own integrity check and the store's invariants; one line per fault.
    virtual Outcome Check(std::vector<std::string>& faults) = 0;
};

enum class OpenMode {
    Create,    // for adding: created when missing (mode 0600); an older schema brought up to date
    Existing,  // for reading: must exist; brought up to date when it can be written
};

// Opens the store at `path`. Refuses a file that is not a store and a store of a newer
// schema than this program knows, without changing either.
std::unique_ptr<Store> OpenStore(const std::string& path, OpenMode mode, std::string& error);

// Opens (creating when missing) and adds one import: "" or why it failed, the store then
// unchanged.
std::string AddToStore(const std::string& path, const open_data::Document& document,
                       const ImportFacts& facts, ImportCounts& counts);

}  // namespace vessilo::store
