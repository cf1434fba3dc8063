#pragma once
// The open-data CSV folder: one RFC 4180 file per kind of record (header row, CRLF, fields
// quoted where needed), UTF-8, in the same record order as the JSON document.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/open_data/open_data_model.h"
#include "core/open_data/text_sink.h"

namespace vessilo::open_data {

// The files of the folder, in the order they are written.
inline constexpr const char* kCsvFileNames[] = {
    "glucose.csv", "boluses.csv",      "calculator.csv", "basal.csv",     "food.csv",
    "events.csv",  "daily_totals.csv", "settings.csv",   "schedules.csv", "problems.csv"};

// Gives the output for the file of that name (glucose.csv, boluses.csv, calculator.csv,
// basal.csv, food.csv, events.csv, daily_totals.csv, settings.csv, schedules.csv and
// problems.csv, asked for in that order); the output must last until WriteCsvFiles returns.
using CsvOpener = std::function<TextOutput&(const char* name)>;

// Writes every file through its output, a buffer at a time, all of them in one pass over
// the records.
void WriteCsvFiles(const Document& document, const CsvOpener& open);
// (file name, contents) of the same files, in the same order.
std::vector<std::pair<std::string, std::string>> WriteCsvFiles(const Document& document);

}  // namespace vessilo::open_data
