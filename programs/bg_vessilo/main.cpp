// bg_vessilo: the wizard the host starts once per device transfer. The process always ends
// with status 0; the host learns the outcome only from the host import file.
// The same start on every platform; only the toolkit differs: native Win32 controls on
// Windows, FLTK elsewhere.
// With VESSILO_DELIBERATE_FAULT the program divides by zero once its window is open: the
// test build that shows the program-error report.

#include <string>

#include "core/frame/invocation.h"
#include "core/frame/program_state.h"
#include "platform/clock.h"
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

#ifdef VESSILO_DELIBERATE_FAULT
namespace {
volatile int g_dividend = 1;
volatile int g_divisor = 0;
}  // namespace
#endif

int main(int argc, char** argv) {
    using namespace vessilo;
    PlatformToolkit toolkit;
    InstallToolkit(&toolkit);
    BindFrameHooks();
    Hooks().tickCount = [] { return MonotonicTickCount(); };

    InstallFaultHandler();
    SetFaultReportHook(&PlatformToolkit::ShowFaultReport);
    ProgramState& program = Program();
    program.serialReply.clear();  // the serial reply buffer starts empty
    program.settingsPath = SettingsFilePath();

#ifdef VESSILO_DELIBERATE_FAULT
    toolkit.OpenWindow("bg_vessilo", 500, 360);
    toolkit.WaitEvent(50);
    VESSILO_SOURCE_POSITION();
    g_dividend = g_dividend / g_divisor;
#endif

    RunMainProcedure(JoinArguments(ProgramArguments(argc, argv)));

    InstallToolkit(nullptr);
    return 0;
}
