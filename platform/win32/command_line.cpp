/*
 * Builds the program's arguments from the wide command line, converted to Windows-1252; argc and
 * argv go unused.
 */
#include "platform/command_line.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/win32/encoding.h"

namespace vessilo {

std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return arguments;
    // Index 0 is the program itself and is skipped; characters outside Windows-1252 become '?'.
    for (int i = 1; i < count; ++i) arguments.push_back(win32::AnsiFromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

}  // namespace vessilo
