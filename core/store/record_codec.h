#pragma once
// The bytes the store keeps for one record's content, its device's settings and a problem:
// a compact binary form of the open-data model that reads back to an equal value. Two
// records with equal content always give equal bytes, so content compares as bytes.
//
// Form: integers as zigzag varints, texts as a length and their bytes, optionals as a
// presence mark and the value, lists as a count and their items. The first byte of a
// record is the payload's kind; decoding checks every length, count and enum value.

#include <optional>
#include <string>
#include <string_view>

#include "core/open_data/open_data_model.h"

namespace vessilo::store {

// A record's content: its device time and payload (the origin is kept beside it).
std::string EncodeRecord(const open_data::Datum& datum);
// The same into `out` (replacing what it held), to reuse one buffer for many records.
void EncodeRecord(const open_data::Datum& datum, std::string& out);
// False when the bytes are not a record's content.
bool DecodeRecord(std::string_view bytes, open_data::Datum& datum);

// Everything but the UTC placement, which follows the zone chosen at export.
std::string EncodeSettings(const open_data::PumpSettings& settings);
std::optional<open_data::PumpSettings> DecodeSettings(std::string_view bytes);

std::string EncodeProblem(const open_data::Problem& problem);
std::optional<open_data::Problem> DecodeProblem(std::string_view bytes);

// A text read back from the store as a StaticText: each distinct text is kept once for the
// rest of the process, so the view never dangles (the set of such texts is small: log
// names, alarm types, statuses).
open_data::StaticText InternedText(std::string_view text);

}  // namespace vessilo::store
