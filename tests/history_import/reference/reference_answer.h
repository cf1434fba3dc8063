#pragma once
// From the library's lines to the history importer's answer: mapping, final order, basal
// durations and the result header. Free of files and libraries, so it runs on any text.

#include <string>

namespace vessilo::reference {

// `historyText` holds the library's lines, each ended by CR; `historyPath` names where they
// came from (the header's COM value); `device` is 157 or 1000 and names the device in the
// header. Reports progress every 20th line that made a record and stops at that point when
// the cancel flag is set ("CANCELLED"). Sets Program().serialNumber to the file's factory
// data when the file has some.
std::string HistoryAnswer(const std::string& historyText, const std::string& historyPath,
                          int device);

// "nuvaro Vessilo (File)" for device 1000, "nuvaro Vessilo" otherwise.
std::string HistoryDeviceName(int device);

}  // namespace vessilo::reference
