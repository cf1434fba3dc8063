#include "history_parser/src/header_reader.h"

#include <cstring>
#include <string>

#include "history_parser/include/vessilo.h"

namespace vessilo::history {
namespace {

constexpr int kFormatHeaderNames = 12;  // names start here in revisions from 0.1.4 on
constexpr int kControllerMessageSize = 15;
const char kManufacturer[] = "Ardmont";
const char kProduct[] = "Vessilo";

Revision RevisionAt(const ByteView& message) {
    Revision revision;
    revision.major = static_cast<int16_t>(message.U16BE(0));
    revision.minor = static_cast<int16_t>(message.U16BE(2));
    revision.patch = static_cast<int16_t>(message.U16BE(4));
    return revision;
}

bool ReadFactoryData(ParseContext& context, MessageBuffer& buffer) {
    if (!ReadMessage(context, buffer)) return false;
    const int n = buffer.length;
    // The text ends at its first NUL; one is placed after the payload when it has none.
    buffer.bytes[n] = 0;
    context.factoryData.assign(
        reinterpret_cast<const char*>(buffer.bytes),
        strnlen(reinterpret_cast<const char*>(buffer.bytes), static_cast<size_t>(n)));
    return true;
}

}  // namespace

int RecognizeHeader(LibraryState& state) {
    ParseContext& context = *state.context;
    MessageBuffer& buffer = state.message;
    context.parseFormat = -1;
    context.readPosition = 0;
    if (context.size == 0) {
        context.parseFormat = 0;
        return 1;
    }

    if (!ReadMessage(context, buffer)) return 1;
    const int n = buffer.length;
    if (!(n == 6 || n == 12 || n >= 14)) return 1;
    context.hxfRevision = RevisionAt(buffer.View());
    if (RevisionLong(context.hxfRevision) < kRevision014) {
        if (n > 12) return 1;
        context.manufacturer = kManufacturer;
        context.product = kProduct;
    } else {
        if (n == 6 || n == 12) return 1;
        buffer.bytes[n] = 0;  // a missing final NUL is tolerated
        const char* text = reinterpret_cast<const char*>(buffer.bytes);
        const std::string maker = text + kFormatHeaderNames;
        const int k = kFormatHeaderNames + static_cast<int>(maker.size()) + 1;
        // Kept no longer than the callers' buffers are told to be, so that every use of
        // the names (GetProductID, the header lines) sees the same text.
        context.manufacturer = maker.substr(0, VESSILO_PRODUCT_NAME_MAX);
        if (k < 0 || k >= n) return 1;
        context.product = std::string(text + k).substr(0, VESSILO_PRODUCT_NAME_MAX);
    }
    if (context.manufacturer != kManufacturer || context.product != kProduct) return 7;

    if (!ReadMessage(context, buffer) || buffer.length != kControllerMessageSize) return 2;
    context.zevRevision = RevisionAt(buffer.View());

    if (RevisionLong(context.hxfRevision) >= kRevision013 && !ReadFactoryData(context, buffer)) {
        return 6;
    }
    if (!ReadBasalProgramNames(context, buffer, *state.basalNames)) return 3;
    if (!ReadSettingsImage(context, buffer, state.settings)) return 4;
    for (int i = 0; i < kProfileMessages; ++i) {
        if (!ReadProfile(context, buffer, *state.basalNames, state.profiles)) return 5;
    }
    context.parseFormat = 1;
    return 0;
}

}  // namespace vessilo::history
