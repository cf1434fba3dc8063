// bg_vessilo: the wizard the host starts once per device transfer. The process always ends
// with status 0; the host learns the outcome only from the host import file.
// The host's invocation text never starts with "--": --help and --version answer a person at
// a terminal (status 0), any other "--" word is a usage error (status 2).
// The same start on every platform; only the toolkit differs: native Win32 controls on
// Windows, FLTK elsewhere.
// With VESSILO_DELIBERATE_FAULT the program divides by zero once its window is open: the
// test build that shows the program-error report.

#include <cstdio>
#include <string>
#include <vector>

#include "core/frame/invocation.h"
#include "core/frame/program_state.h"
#include "platform/command_line.h"
#include "platform/fault_handler.h"
#include "platform/program_path.h"
#include "ui/wizard/main_procedure.h"
#include "ui/wizard/wizard.h"
#ifdef _WIN32
#include "ui/win32/win32_toolkit.h"
using PlatformToolkit = vessilo::Win32Toolkit;
#else
#include "ui/fltk/fltk_toolkit.h"
using PlatformToolkit = vessilo::FltkToolkit;
#endif

#ifndef VESSILO_PACKAGE_VERSION
#define VESSILO_PACKAGE_VERSION "1.0.0"
#endif

namespace {

const char kUsageLine[] = "usage: bg_vessilo \"EDITION|FILE-NUMBER||DEVICE||HISTORY-FILE\"\n";
const char kHelp[] =
    "The import wizard the diabetes-management host starts once per device transfer.\n"
    "Its argument is the host's invocation text, fields separated by '|':\n"
    "  1 EDITION       registry key of the host edition (default HELVOR5)\n"
    "  2 FILE-NUMBER   extension of the host import file name\n"
    "  4 DEVICE        148 meter, 157 controller by cable, 1000 controller history file,\n"
    "                  -999 restricted wizard\n"
    "  6 HISTORY-FILE  the history file for device 1000\n"
    "Started by the host it always ends with status 0; the host reads the outcome\n"
    "from its import file.\n"
    "See bg_vessilo(1).\n";

// The answer to a command line that starts with "--"; -1 for the host's invocation.
int AnswerOption(const std::string& invocation) {
    if (invocation.compare(0, 2, "--") != 0) return -1;
    const std::string option = invocation.substr(0, invocation.find(' '));
    if (option == "--help") {
        std::fputs(kUsageLine, stdout);
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (option == "--version") {
        std::printf("bg_vessilo (vessilo) %s\n", VESSILO_PACKAGE_VERSION);
        return 0;
    }
    std::fprintf(stderr, "bg_vessilo: unknown option %s\n%sTry 'bg_vessilo --help' for more.\n",
                 option.c_str(), kUsageLine);
    return 2;
}

}  // namespace

#ifdef VESSILO_DELIBERATE_FAULT
namespace {
volatile int g_dividend = 1;
volatile int g_divisor = 0;
}  // namespace
#endif

int main(int argc, char** argv) {
    using namespace vessilo;
    const std::string invocation = JoinArguments(ProgramArguments(argc, argv));
    // Before any window: a terminal question needs no display.
    if (const int status = AnswerOption(invocation); status >= 0) return status;

    PlatformToolkit toolkit;
    InstallToolkit(&toolkit);

    InstallFaultHandler();
    SetFaultReportHook(&PlatformToolkit::ShowFaultReport);
    ProgramState& program = Program();
    program.settingsPath = SettingsFilePath();

#ifdef VESSILO_DELIBERATE_FAULT
    toolkit.OpenWindow("bg_vessilo", 500, 360);
    toolkit.WaitEvent(50);
    VESSILO_SOURCE_POSITION();
    g_dividend = g_dividend / g_divisor;
#endif

    RunMainProcedure(invocation);

    InstallToolkit(nullptr);
    return 0;
}
