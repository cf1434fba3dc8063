#pragma once
// A built history file through the real library (loaded at run time, as the program does),
// to the typed open-data records.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include "core/importers/history/controller_records.h"
#include "core/importers/history/history_file_reader.h"
#include "core/text/text_walker.h"
#include "tests/equipment/hxf_builder/hxf_builder.h"

namespace opendata_test {

// The library's text for a file (each line ended by CR), or "ERROR|..." .
inline std::string LibraryText(const hxf::Bytes& bytes) {
    char path[] = "/tmp/opendata-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return "ERROR|TEMP";
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    vessilo::HistoryFileRead read;
    if (written) read = vessilo::ReadHistoryFile(path);
    const std::string text = !written               ? "ERROR|TEMP"
                             : read.failure.empty() ? read.lines.Joined('\r')
                                                    : read.failure;
    ::unlink(path);
    return text;
}

inline vessilo::open_data::Document ControllerDocument(const std::string& text) {
    vessilo::open_data::Document document;
    vessilo::open_data::AddControllerRecords(vessilo::SplitTerminated(text, '\r'), document);
    return document;
}

// A decimal in hundredths of a unit (0 when absent), as the device counts insulin.
inline int64_t Hundredths(const std::optional<vessilo::open_data::Decimal>& value) {
    if (!value) return 0;
    vessilo::open_data::Decimal d = *value;
    while (d.scale < 2) d = {d.units * 10, d.scale + 1};
    while (d.scale > 2) d = {d.units / 10, d.scale - 1};
    return d.units;
}

}  // namespace opendata_test
