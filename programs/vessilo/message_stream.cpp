/*
 * Renames the batch importer's messages as they pass through. fopencookie makes a stdio stream
 * whose writes go to Write, which collects the bytes in the Renamer. Write sends each completed
 * line on to the target, with a leading vessilo-import: replaced by vessilo:. The tail without a
 * newline waits for the next write, or for Close, which passes it on and frees the Renamer.
 */
#include "programs/vessilo/message_stream.h"

#include <sys/types.h>

#include <cstring>
#include <string>

namespace vessilo::front_door {
namespace {

constexpr const char kTheirs[] = "vessilo-import: ";
constexpr const char kOurs[] = "vessilo: ";

struct Renamer {
    std::FILE* target;
    std::string line;  // a line not yet ended
};

void PassLine(Renamer& r, const std::string& line) {
    const size_t theirs = sizeof kTheirs - 1;
    if (line.compare(0, theirs, kTheirs) == 0) {
        std::fputs(kOurs, r.target);
        std::fwrite(line.data() + theirs, 1, line.size() - theirs, r.target);
    } else {
        std::fwrite(line.data(), 1, line.size(), r.target);
    }
}

ssize_t Write(void* cookie, const char* bytes, size_t size) {
    Renamer& r = *static_cast<Renamer*>(cookie);
    r.line.append(bytes, size);
    size_t start = 0;
    // Lines are cut only at newlines, so a prefix split over two writes is still found: writing
    // "vessilo-import: a\nvess" and then "ilo-import: b\n" renames both lines.
    for (size_t end; (end = r.line.find('\n', start)) != std::string::npos; start = end + 1) {
        PassLine(r, r.line.substr(start, end + 1 - start));
    }
    r.line.erase(0, start);
    std::fflush(r.target);
    return static_cast<ssize_t>(size);
}

int Close(void* cookie) {
    Renamer* r = static_cast<Renamer*>(cookie);
    if (!r->line.empty()) PassLine(*r, r->line);
    std::fflush(r->target);
    delete r;
    return 0;
}

}  // namespace

MessageStream::MessageStream(std::FILE* target) : target_(target) {
    cookie_io_functions_t io{};
    io.write = Write;
    io.close = Close;
    Renamer* renamer = new Renamer{target, {}};
    file_ = ::fopencookie(renamer, "w", io);
    if (file_ == nullptr) {
        delete renamer;
        file_ = target;
    }
}

MessageStream::~MessageStream() {
    // The target itself is never closed here. Closing the cookie stream runs Close, which passes
    // on the held tail.
    if (file_ != target_) std::fclose(file_);
}

}  // namespace vessilo::front_door
