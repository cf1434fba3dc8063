/*
 * Adds one import's document to a store file and turns the store's counts of added, existing,
 * conflicting and updated records into one message. An empty path falls back to the person's
 * default store.
 */
#include "programs/store_commands/store_import.h"

#include "core/store/store.h"
#include "programs/store_commands/store_location.h"

namespace vessilo::store_commands {

StoreImportResult AddImportToStore(const std::string& path, const open_data::Document& document,
                                   int64_t importedAtUtcMs, const std::string& programVersion) {
    std::string file = path;
    if (file.empty()) {
        // Only the default store gets its folder made here, before the store is opened; a named
        // file's folder is left as it is.
        file = DefaultStorePath();
        if (file.empty()) return {false, "no store named and neither XDG_DATA_HOME nor HOME is set"};
        if (const std::string why = MakeStoreFolder(file); !why.empty()) return {false, why};
    }
    store::ImportCounts counts;
    const std::string why =
        store::AddToStore(file, document, store::ImportFacts{importedAtUtcMs, programVersion}, counts);
    // Any non-empty reason from the store means failure, and no counts are reported.
    if (!why.empty()) return {false, why};
    return {true, "added to the store " + file + ": " + std::to_string(counts.added) + " new, " +
                      std::to_string(counts.alreadyThere) + " already there, " +
                      std::to_string(counts.conflicting) + " conflicting (kept both, listed as problems), " +
                      std::to_string(counts.updated) + " updated with values known further"};
}

}  // namespace vessilo::store_commands
