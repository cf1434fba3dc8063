#pragma once
// What the import benchmarks share: controller history files of a fraction of the full
// capacity (7181 history and 3620 alarm records), written once into a scratch folder that is
// removed at exit, and the session a transfer run starts from.

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "core/format/date.h"
#include "core/frame/transfer_run.h"
#include "core/host_import/host_import_text.h"
#include "core/importers/history/history_answer.h"
#include "core/importers/history/history_file_reader.h"
#include "tests/equipment/hxf_builder/demo_file.h"

namespace bench {

struct ScratchFolder {
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vessilo-bench-XXXXXX").string();
        path = ::mkdtemp(&pattern[0]) ? pattern : std::string(".");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        if (path != ".") std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

inline ScratchFolder& Scratch() {
    static ScratchFolder folder;
    return folder;
}

// The history file for 1/divisor (1 to 4) of the capacity.
inline const std::string& CapacityHistoryFile(int divisor) {
    static std::string paths[5];
    std::string& path = paths[divisor];
    if (path.empty()) {
        path = Scratch().path + "/capacity-" + std::to_string(divisor) + ".hxf";
        const hxf::Bytes bytes = hxf::FullCapacity(7181 / divisor, 3620 / divisor).Build();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    return path;
}

// A named-file import's session, with the templates a transfer run starts from.
inline vessilo::ImportSession& HistorySession() {
    static vessilo::RunFrame frame;
    static vessilo::ImportSession session(frame);
    session.device = 1000;
    session.headerTemplate = vessilo::HeaderTemplate();
    session.serialNumber.clear();
    return session;
}

// The heap as vessilo-import sets it: freed memory stays in the heap for the next stage.
// Without it, whichever run frees its large texts first pays the kernel's page faults for
// them again, and the figures compare the allocator's moods instead of the work.
inline bool KeepFreedHeap() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
    return true;
}

// The library's lines of the full-capacity file, as the batch import reads them.
inline vessilo::LibraryLines CapacityLines() {
    return vessilo::ReadHistoryFile(CapacityHistoryFile(1)).lines;
}

// A read transfer from an importer's answer and the records it left in the session, as the
// transfer run completes it.
inline vessilo::TransferResult ReadTransfer(const std::string& answer,
                                            vessilo::ImportSession& session) {
    vessilo::TransferResult transfer;
    transfer.status = vessilo::TransferStatus::kRead;
    transfer.block = vessilo::CompleteTransferAnswer(answer);
    transfer.records = std::move(session.importRecords);
    session.importRecords = vessilo::ImportRecords();
    return transfer;
}

// The batch import of those lines: the mapping (its parsed lines handed to `sink` when one
// is given) and the host import text.
inline std::string HostImportTextOf(const vessilo::LibraryLines& lines,
                                    vessilo::RecordSink* sink = nullptr) {
    vessilo::ImportSession& session = HistorySession();
    session.records = sink;
    const vessilo::TransferResult transfer =
        ReadTransfer(vessilo::HistoryAnswer(session, lines, CapacityHistoryFile(1), 1000), session);
    session.records = nullptr;
    std::string text;
    vessilo::BuildHostImportText(transfer.block, transfer.records, "", vessilo::Now(), text);
    return text;
}

}  // namespace bench
