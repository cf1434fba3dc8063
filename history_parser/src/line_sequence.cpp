#include "history_parser/src/line_sequence.h"

#include "history_parser/src/text_format.h"

namespace zevhist {

namespace {
RecordNumber g_nextHistory = -1;
}

void StartLineSequence(LibraryState& state) {
    g_nextHistory = state.history->Highest();
}

NextLine NextSequenceLine(LibraryState& state) {
    NextLine result;
    while (g_nextHistory >= state.history->Lowest() && g_nextHistory >= 0) {
        std::string line = state.history->FormatRecord(g_nextHistory--);
        if (!line.empty()) {
            result.ok = true;
            result.line = line;
            return result;
        }
    }
    return result;
}

std::string BuildHeaderText(const ParseContext& c) {
    return Format(
        "T58024, K5 ZEV History Parser revision: 1.5.6%s%s\nZEV UID: %s\nZEV REV: %d.%d.%d\n"
        "HXF REV: %d.%d.%d\nLOGS RESET: %d\nZEV CONFIG: 0x%08X\nPRODUCT ID: %s, %s\n\n",
        "", "", c.uid.c_str(), c.zevRevision.major, c.zevRevision.minor, c.zevRevision.patch,
        c.hxfRevision.major, c.hxfRevision.minor, c.hxfRevision.patch, c.logsReset, c.zevConfig,
        c.manufacturer.c_str(), c.product.c_str());
}

}  // namespace zevhist
