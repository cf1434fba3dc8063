// bg_vessilo.exe: the wizard on the Win32 toolkit. The same start as programs/bg_vessilo's
// main.cpp, with the native window in place of the FLTK one and the command line taken as
// the system passes it (UTF-16, made Windows-1252), so that a path in the invocation keeps
// its letters whatever the system's ANSI code page is.
// With VESSILO_DELIBERATE_FAULT the program divides by zero once its window is open: the
// test build that shows the program-error report.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <vector>

#include "core/frame/invocation.h"
#include "core/frame/program_state.h"
#include "platform/clock.h"
#include "platform/fault_handler.h"
#include "platform/program_path.h"
#include "platform/win32/encoding.h"
#include "ui/toolkit/toolkit.h"
#include "ui/win32/win32_toolkit.h"
#include "ui/wizard/main_procedure.h"
#include "ui/wizard/wizard.h"

namespace {

std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(vessilo::win32::AnsiFromWide(wide[i]));
    LocalFree(wide);
    return arguments;
}

#ifdef VESSILO_DELIBERATE_FAULT
volatile int g_dividend = 1;
volatile int g_divisor = 0;
#endif

}  // namespace

int main() {
    using namespace vessilo;
    Win32Toolkit toolkit;
    InstallToolkit(&toolkit);
    BindFrameHooks();
    Hooks().tickCount = [] { return MonotonicTickCount(); };

    InstallFaultHandler();
    SetFaultReportHook(&Win32Toolkit::ShowFaultReport);
    ProgramState& program = Program();
    program.serialReply.clear();  // the serial reply buffer starts empty
    program.settingsPath = SettingsFilePath();

#ifdef VESSILO_DELIBERATE_FAULT
    toolkit.OpenWindow("bg_vessilo", 500, 360);
    toolkit.WaitEvent(50);
    VESSILO_SOURCE_POSITION();
    g_dividend = g_dividend / g_divisor;
#endif

    RunMainProcedure(JoinArguments(Arguments()));

    InstallToolkit(nullptr);
    return 0;
}
