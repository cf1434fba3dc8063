// bg_vessilo: the wizard the host starts once per device transfer. The process always ends
// with status 0; the host learns the outcome only from the host import file.

#include <string>
#include <vector>

#include "core/frame/invocation.h"
#include "core/frame/program_state.h"
#include "platform/clock.h"
#include "platform/fault_handler.h"
#include "platform/program_path.h"
#include "ui/fltk/fltk_toolkit.h"
#include "ui/wizard/main_procedure.h"
#include "ui/wizard/wizard.h"

int main(int argc, char** argv) {
    using namespace vessilo;
    FltkToolkit toolkit;
    InstallToolkit(&toolkit);
    BindFrameHooks();
    Hooks().tickCount = [] { return MonotonicTickCount(); };

    InstallFaultHandler();
    SetFaultReportHook(&FltkToolkit::ShowFaultReport);
    ProgramState& program = Program();
    program.serialReply.clear();  // the serial reply buffer starts empty
    program.settingsPath = SettingsFilePath();

    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    RunMainProcedure(JoinArguments(arguments));

    InstallToolkit(nullptr);
    return 0;
}
