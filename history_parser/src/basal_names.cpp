#include "history_parser/src/basal_names.h"

namespace vessilo::history {

bool ReadBasalProgramNames(ParseContext& context, MessageBuffer& buffer, BasalProgramNames& names) {
    if (!ReadMessage(context, buffer)) return false;
    const ByteView message = buffer.View();
    const int64_t n = message.Length();
    if (n < 6) return false;  // too short for the count, the active index and the field length
    const int count = message.U16BE(0);
    const int active = static_cast<int16_t>(message.U16BE(2));
    const int64_t fieldLength = message.U16BE(4);
    if (count == 0) return false;
    names.names.clear();
    names.active = active;
    names.names.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int64_t entry = 6 + (fieldLength + 2) * i;
        if (entry > n - 2) return false;
        // The name ends at its NUL, at the field length, or at the end of the payload.
        std::string name;
        const int64_t start = entry + 2;
        for (int64_t k = 0; k < fieldLength && start + k < n; ++k) {
            const char c = static_cast<char>(message.U8(static_cast<int>(start + k)));
            if (c == '\0') break;
            name += c;
        }
        names.names.push_back(name);
    }
    return true;
}

}  // namespace vessilo::history
