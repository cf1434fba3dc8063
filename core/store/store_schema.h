#pragma once
// The store's tables, as a list of forward steps: step i takes a store of schema version i
// to version i + 1 (PRAGMA user_version). A new version adds a step; old steps never change,
// so a store of any earlier version comes up to date through the same code.

#include <cstdint>
#include <vector>

namespace vessilo::store {

// Marks an SQLite file as a store (PRAGMA application_id): "vess".
inline constexpr int32_t kApplicationId = 0x76657373;

// The SQL of each step, oldest first; the schema version is the number of steps.
const std::vector<const char*>& SchemaSteps();
inline int CurrentSchemaVersion() { return static_cast<int>(SchemaSteps().size()); }

}  // namespace vessilo::store
