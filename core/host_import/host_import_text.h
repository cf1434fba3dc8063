#pragma once
// The host import file's content: one section per data category with its column header,
// record lines, count, date range and import identification, then the time-difference
// notice and the device settings. Lines end with CR LF.

#include <string>
#include <string_view>

#include "core/format/date.h"
#include "core/records/import_records.h"
#include "core/session/run_frame.h"

namespace vessilo {

// Builds the file text from a transfer block: its text, then `records`, the typed record
// lines that follow it (the block's text then ends with their field-name line). Records whose
// USER is not in a non-empty `usersFilter` are left out. `exportMoment` is where every
// section's earliest date starts. Reports progress to `frame` (when given) every 10th line of
// the block. False (and `text` untouched) when the block is empty or its first line lacks the
// format line.
bool BuildHostImportText(std::string_view block, const ImportRecords& records,
                         std::string_view usersFilter, DateValue exportMoment, std::string& text,
                         RunFrame* frame = nullptr);

// The same for a block whose records are all in its text.
inline bool BuildHostImportText(std::string_view block, std::string_view usersFilter,
                                DateValue exportMoment, std::string& text,
                                RunFrame* frame = nullptr) {
    return BuildHostImportText(block, ImportRecords(), usersFilter, exportMoment, text, frame);
}

}  // namespace vessilo
