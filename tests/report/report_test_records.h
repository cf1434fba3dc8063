/*
 * Builds hand-made records for the report's tests (a datum with its time, payload and origin, or a
 * glucose reading with only its value) and counts how often a text occurs on a page.
 */
#pragma once
// Hand-made records for the report's tests, and counting a text's occurrences on a page.

#include <cstddef>
#include <string>
#include <utility>

#include "core/open_data/open_data_model.h"

namespace vessilo::report::test {

inline open_data::Datum Make(open_data::DeviceTime time, open_data::Payload payload, int record = 0,
                             open_data::StaticText log = "history") {
    open_data::Datum datum;
    datum.deviceTime = time;
    datum.origin = open_data::Origin{log, record};
    datum.payload = std::move(payload);
    return datum;
}

inline open_data::Smbg Reading(int value) {
    open_data::Smbg reading;
    reading.value = value;
    return reading;
}

// The search resumes one character past each match, so overlapping matches count: "aa" occurs
// twice in "aaa". An empty part matches at every position, giving the text's size plus one.
inline std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}  // namespace vessilo::report::test
