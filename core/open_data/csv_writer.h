#pragma once
// The open-data CSV folder: one RFC 4180 file per kind of record (header row, CRLF, fields
// quoted where needed), UTF-8, in the same record order as the JSON document.

#include <string>
#include <utility>
#include <vector>

#include "core/open_data/open_data_model.h"

namespace vessilo::open_data {

// (file name, contents) for glucose.csv, boluses.csv, calculator.csv, basal.csv, food.csv,
// events.csv, daily_totals.csv, settings.csv, schedules.csv and problems.csv, in that order.
std::vector<std::pair<std::string, std::string>> WriteCsvFiles(const Document& document);

}  // namespace vessilo::open_data
