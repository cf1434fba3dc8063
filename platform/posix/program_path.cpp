#include "platform/program_path.h"

#include <unistd.h>

#include "platform/posix/encoding.h"
#include "platform/posix/native.h"

namespace vessilo {

namespace posix {
std::string NativeProgramPath() {
    std::string path(4096, '\0');
    const ssize_t len = ::readlink("/proc/self/exe", &path[0], path.size());
    if (len <= 0 || static_cast<size_t>(len) >= path.size()) return "";
    path.resize(static_cast<size_t>(len));
    return path;
}
}  // namespace posix

std::string ProgramPath() {
    return posix::AnsiFromUtf8(posix::NativeProgramPath());
}

std::string ProgramFolder() {
    const std::string path = ProgramPath();
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return "";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace vessilo
