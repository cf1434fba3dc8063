/*
 * Converts each argument after argv[0] from UTF-8 to Windows-1252 text, stopping at a null argv or
 * a null entry.
 */
#include "platform/command_line.h"

#include "platform/posix/encoding.h"

namespace vessilo {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        arguments.push_back(posix::AnsiFromUtf8(argv[i]));
    }
    return arguments;
}

}  // namespace vessilo
