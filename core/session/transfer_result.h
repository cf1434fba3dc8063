#pragma once
// How a transfer ended, typed. The host's texts ("ERROR|4", the transfer block) are made
// from it only where the host or the wizard's messages see them.

#include <string>

#include "core/records/import_records.h"

namespace vessilo {

enum class TransferStatus {
    kRead,       // the importer answered with a transfer block
    kNotFound,   // no device answered, no history file was found
    kCancelled,  // the user cancelled
    kFailed,     // the importer answered with a failure
};

struct TransferResult {
    TransferStatus status = TransferStatus::kFailed;
    // The importer's whole answer of the last attempt when it failed ("NOT FOUND",
    // "ERROR|PARSING ERROR", "ERROR|4", ...); "" after a success.
    std::string failure;
    // The transfer block ("HELVOR IMPORT FORMAT", CR LF, the result header, the field-name
    // line and any record lines the importer answered as text), only after a success.
    std::string block;
    // The records the importer gave typed: the record lines that follow the block's text.
    ImportRecords records;
    std::string serialNumber;
    std::string historyPath;  // the history file read, program encoding ("" for a meter)
    int unreadRecords = 0;    // of expectedRecords; 0 of 0 when every record was read
    int expectedRecords = 0;

    bool Read() const { return status == TransferStatus::kRead; }
    // The failure's first field ("NOT FOUND", "ERROR", "CANCELLED"); "" after a success.
    std::string Reason() const;
    // The failure's second field ("PARSING ERROR", "NODLL", "4"); "" when it has none.
    std::string Detail() const;
    // The whole block, the typed records written as its record lines.
    std::string BlockText() const;
    // The transfer result as the host's contract spells it: the whole block, or "ERROR|" and
    // the failure's first field.
    std::string HostText() const;
};

}  // namespace vessilo
