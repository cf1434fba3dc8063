#pragma once
// Writes the host import file, the one text through which a transfer reaches the host.

#include <string>

#include "core/session/transfer_result.h"

namespace vessilo {

inline constexpr int kHostImportWritten = 0;
inline constexpr int kHostImportRefused = 1;      // empty block or file name, or no format line
inline constexpr int kHostImportWriteFailed = 2;  // the file could not be created or replaced

// Builds the file from a transfer read (records filtered by `usersFilter`, "" for all users)
// and writes it to `file` in one piece: into a temporary file in the same folder that is then
// renamed over the target, so a failed write leaves no partial file and any previous file as
// it was.
int WriteHostImportFile(const TransferResult& transfer, const std::string& file,
                        const std::string& usersFilter);

}  // namespace vessilo
