#pragma once
// From the library's lines to the history importer's answer: mapping, final order, basal
// durations and the result header. Free of files and libraries, so it runs on any text.

#include <string>

#include "core/importers/history/history_file_reader.h"
#include "core/importers/history/library_line.h"
#include "core/session/import_session.h"

namespace vessilo {

// `lines` are the library's lines; `historyPath` names where they
// came from (the header's COM value); `device` is 157 or 1000 and names the device in the
// header. The answer is the header and, when there are records, the field-name line: the
// records themselves go to the session's importRecords, typed. Reports progress every 20th line
// that made a record and stops at that point when the session's cancel flag is set ("CANCELLED").
// Sets the session's serial number to the file's factory data when the file has some, and its
// unread and expected records. Each line is parsed once: the session's record sink, when it
// wants them, is handed every line parsed, in order; after a cancel only a first part.
std::string HistoryAnswer(ImportSession& session, const LibraryLines& lines,
                          const std::string& historyPath, int device);

// "nuvaro Vessilo (File)" for device 1000, "nuvaro Vessilo" otherwise.
std::string HistoryDeviceName(int device);

}  // namespace vessilo
