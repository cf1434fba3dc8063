// The exported C interface. No exception may cross it.

#include <cstring>
#include <exception>

#include "history_parser/include/vessilo.h"
#include "history_parser/src/header_reader.h"
#include "history_parser/src/library_state.h"
#include "history_parser/src/line_sequence.h"
#include "history_parser/src/log_reader.h"

using namespace vessilo::history;

namespace {

// Copies at most size-1 characters, NUL-fills the rest and terminates at size-1.
void CopyLine(const std::string& line, char* buffer, int size) {
    // The caller must pass a size of at least 1; GetNextRecord checks this before it gets here.
    // For example, with size 5 and a 3-character line, 3 bytes are copied and the last 2 are
    // zeroed. With a 7-character line, 4 bytes are copied and 1 is zeroed, which is the
    // terminator.
    const size_t room = static_cast<size_t>(size) - 1;
    const size_t copy = line.size() < room ? line.size() : room;
    std::memcpy(buffer, line.data(), copy);
    std::memset(buffer + copy, 0, static_cast<size_t>(size) - copy);
}

VessiloRevision ToExported(const Revision& revision) {
    return VessiloRevision{revision.major, revision.minor, revision.patch};
}

Revision FromExported(const VessiloRevision* revision) {
    Revision result;
    // A null pointer gives a default-constructed Revision.
    if (revision) {
        result.major = revision->major;
        result.minor = revision->minor;
        result.patch = revision->patch;
    }
    return result;
}

// The log records are read only once. The result is kept in the context, so later calls reuse it.
// The line sequence is started only after a successful read.
bool FirstLine(LibraryState& state, std::string& line) {
    ParseContext& context = *state.context;
    if (!context.logsParsed) {
        context.logsParsed = true;
        context.logsResult = ReadLogRecords(state);
        if (context.logsResult) StartLineSequence(state);
    }
    if (!context.logsResult) {
        line = context.lastError;
        context.sequenceEnded = true;  // nothing follows a file that could not be read
        return false;
    }
    return NextSequenceLine(state, line);
}

}  // namespace

extern "C" {

VESSILO_API int VESSILO_CALL SpecifyInputFile(const unsigned char* data, int size) {
    try {
        LibraryState& state = Library();
        OpenContext(state, data, size);
        return RecognizeHeader(state);
    } catch (const std::exception&) {
        return VESSILO_FILE_UNRECOGNISED;  // only allocation can fail here
    }
}

VESSILO_API int VESSILO_CALL GetNextRecord(char* buffer, int size) {
    // The buffer is emptied first, so a refusal further down leaves the caller an empty string.
    if (!buffer || size < 1) return VESSILO_LINE_NONE;
    buffer[0] = '\0';
    try {
        LibraryState& state = Library();
        // One buffer for every line: its room is kept from call to call.
        std::string& line = state.line;
        bool ok = false;
        // The error text is still copied into the buffer, even though the call returns
        // VESSILO_LINE_NONE.
        if (!state.context) {
            line = "Error\tNo input specified";
        } else if (state.started) {
            ok = NextSequenceLine(state, line);
        } else {
            ParseContext& context = *state.context;
            // The first request needs a recognised file and a supported HXF revision.
            // RecognizeHeader sets parseFormat to 1 only on success; it sets 0 for an empty file
            // and -1 otherwise. Because started stays false here, a refused request is checked
            // again on the next call.
            if (context.parseFormat == -1 || context.parseFormat == 0 ||
                RevisionSupport(context.hxfRevision) != 1) {
                return VESSILO_LINE_NONE;
            }
            state.started = true;
            ok = FirstLine(state, line);
        }
        CopyLine(line, buffer, size);
        if (!ok) return VESSILO_LINE_NONE;
        // For example, with size 10 and a 12-character line, 9 characters are copied and
        // VESSILO_LINE_CUT is returned.
        return line.size() > static_cast<size_t>(size) - 1 ? VESSILO_LINE_CUT : VESSILO_LINE_WHOLE;
    } catch (const std::exception&) {
        // The text is still delivered even though no line is reported.
        CopyLine("Stop\tOut of memory\n", buffer, size);
        return VESSILO_LINE_NONE;
    }
}

VESSILO_API const char* VESSILO_CALL GetHeaderLines(void) {
    LibraryState& state = Library();
    if (!state.context) return "";
    try {
        // The header text is built on the first request and kept in the context. The returned
        // pointer refers to that stored string.
        if (state.context->headerText.empty())
            state.context->headerText = BuildHeaderText(*state.context);
    } catch (const std::exception&) {
        return "";
    }
    return state.context->headerText.c_str();
}

VESSILO_API int VESSILO_CALL GetParseFormat(void) {
    LibraryState& state = Library();
    return state.context ? state.context->parseFormat : 0;
}

VESSILO_API void VESSILO_CALL GetProductID(char* manufacturer, char* product) {
    LibraryState& state = Library();
    const char* maker = state.context ? state.context->manufacturer.c_str() : "";
    const char* name = state.context ? state.context->product.c_str() : "";
    // RecognizeHeader caps both names at VESSILO_PRODUCT_NAME_MAX characters. Each caller buffer
    // therefore needs room for that many characters plus the NUL.
    if (manufacturer) std::strcpy(manufacturer, maker);
    if (product) std::strcpy(product, name);
}

VESSILO_API const char* VESSILO_CALL GetSerialNumber(void) {
    LibraryState& state = Library();
    return state.context ? state.context->uid.c_str() : "";
}

VESSILO_API VessiloRevision VESSILO_CALL GetZevVersionInfo(void) {
    LibraryState& state = Library();
    return state.context ? ToExported(state.context->zevRevision) : VessiloRevision{0, 0, 0};
}

VESSILO_API VessiloRevision VESSILO_CALL GetHXFVersionInfo(void) {
    LibraryState& state = Library();
    return state.context ? ToExported(state.context->hxfRevision) : VessiloRevision{0, 0, 0};
}

VESSILO_API int32_t VESSILO_CALL RevToLong(const VessiloRevision* revision) {
    return RevisionLong(FromExported(revision));
}

VESSILO_API int VESSILO_CALL CheckRevSupport(const VessiloRevision* revision) {
    return RevisionSupport(FromExported(revision));
}

// Returns 1 when CloseContext reports success, and 0 otherwise.
VESSILO_API int VESSILO_CALL CloseInputFile(void) {
    return CloseContext(Library()) ? 1 : 0;
}

}  // extern "C"
