#include "history_parser/src/parse_context.h"

namespace vessilo::history {

int32_t RevisionLong(const Revision& revision) {
    // Shifts on unsigned values: a negative part still sets every higher bit, and parts
    // above 255 overlap their neighbours, as the controller's tools compute it.
    uint32_t major = static_cast<uint32_t>(static_cast<int32_t>(revision.major));
    uint32_t minor = static_cast<uint32_t>(static_cast<int32_t>(revision.minor));
    uint32_t patch = static_cast<uint32_t>(static_cast<int32_t>(revision.patch));
    return static_cast<int32_t>((((major << 8) | minor) << 8) | patch);
}

int RevisionSupport(const Revision& revision) {
    uint32_t value = static_cast<uint32_t>(RevisionLong(revision));
    if (value == 0) return -1;
    if (value < 0x102) return 0;
    if (value > 0x105) return 2;
    return 1;
}

}  // namespace vessilo::history
