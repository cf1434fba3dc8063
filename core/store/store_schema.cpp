#include "core/store/store_schema.h"

namespace vessilo::store {

// Device times are seconds of the device's own clock read as UTC (no zone): the period of a
// report is a range over them, served by records_time. A record's device is its import's,
// copied beside it for that index (store check verifies the copy), so the import is the one
// reference SQLite checks for each of the thousands of records an import adds. Content is the record's bytes
// (record_codec.h); identity columns sit beside it so that duplicates are found by index.
const std::vector<const char*>& SchemaSteps() {
    static const std::vector<const char*> steps = {
        // 0 -> 1: devices, imports, records, conflicts, settings, problems.
        R"sql(
CREATE TABLE devices(
  id INTEGER PRIMARY KEY,
  device_key TEXT NOT NULL UNIQUE,
  kind TEXT NOT NULL,
  device_number INTEGER NOT NULL,
  model TEXT NOT NULL,
  serial TEXT,
  factory_data TEXT);
CREATE TABLE imports(
  id INTEGER PRIMARY KEY,
  device_id INTEGER NOT NULL REFERENCES devices(id),
  imported_at_ms INTEGER NOT NULL,
  program_version TEXT NOT NULL,
  source_file TEXT,
  source_port TEXT,
  oldest INTEGER,
  newest INTEGER,
  added INTEGER NOT NULL DEFAULT 0,
  already_there INTEGER NOT NULL DEFAULT 0,
  conflicting INTEGER NOT NULL DEFAULT 0,
  updated INTEGER NOT NULL DEFAULT 0);
CREATE TABLE records(
  id INTEGER PRIMARY KEY,
  device_id INTEGER NOT NULL,
  import_id INTEGER NOT NULL REFERENCES imports(id),
  log TEXT NOT NULL,
  number INTEGER NOT NULL,
  device_time INTEGER NOT NULL,
  occurrence INTEGER NOT NULL DEFAULT 1,
  superseded_by INTEGER REFERENCES records(id),
  content BLOB NOT NULL);
CREATE INDEX records_time ON records(device_id, device_time);
CREATE TABLE conflicts(
  record_id INTEGER NOT NULL REFERENCES records(id),
  stored_id INTEGER NOT NULL REFERENCES records(id),
  import_id INTEGER NOT NULL REFERENCES imports(id),
  PRIMARY KEY(record_id, stored_id));
CREATE TABLE settings(
  id INTEGER PRIMARY KEY,
  device_id INTEGER NOT NULL REFERENCES devices(id),
  import_id INTEGER NOT NULL REFERENCES imports(id),
  device_time INTEGER NOT NULL,
  content BLOB NOT NULL,
  UNIQUE(device_id, content));
CREATE TABLE problems(
  id INTEGER PRIMARY KEY,
  device_id INTEGER NOT NULL REFERENCES devices(id),
  import_id INTEGER NOT NULL REFERENCES imports(id),
  content BLOB NOT NULL,
  UNIQUE(device_id, content));
)sql",
        // 1 -> 2: the person a device belongs to. A file holds one person; a shared store
        // holds many, keyed through the device, so no record is rewritten to take the key.
        R"sql(
CREATE TABLE people(
  id INTEGER PRIMARY KEY,
  name TEXT);
INSERT INTO people(id, name) VALUES(1, NULL);
ALTER TABLE devices ADD COLUMN person_id INTEGER NOT NULL DEFAULT 1 REFERENCES people(id);
)sql",
    };
    return steps;
}

}  // namespace vessilo::store
