// Faults in the way named by its last argument after installing the fault handler. The
// report hook copies the report, as the message box gets it, to standard output (binary, so
// its CR line ends arrive unchanged); a first argument "badhook" sets a hook that faults
// itself.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstring>
#include <stdexcept>

#include "platform/fault_handler.h"

namespace {

void CopyToStdout(const char* report) {
    DWORD put = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), report, static_cast<DWORD>(std::strlen(report)),
              &put, nullptr);
}

int* volatile g_badPointer = nullptr;

// A report hook that itself faults, as a message box might when the window is broken.
void FaultingHook(const char*) {
    *g_badPointer = 1;
}

volatile int g_dividend = 7;
volatile int g_zero = 0;
int* volatile g_null = nullptr;
int* volatile g_high = reinterpret_cast<int*>(static_cast<uintptr_t>(0x80001234u));

int Recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (g_dividend == 0) return frame[0];  // never: keeps the recursion endless at run time
    return Recurse(depth + 1) + frame[0];
}

}  // namespace

int main(int argc, char** argv) {
    vessilo::InstallFaultHandler();
    vessilo::InstallFaultHandler();  // a second call changes nothing
    const char* hook = argc > 2 ? argv[1] : "";
    vessilo::SetFaultReportHook(std::strcmp(hook, "badhook") == 0 ? FaultingHook : CopyToStdout);
    const char* mode = argc > 1 ? argv[argc - 1] : "";
    vessilo::SetSourcePosition(4711, "fault_child_win.cpp");
    if (std::strcmp(mode, "divide") == 0) return g_dividend / g_zero;
    if (std::strcmp(mode, "null") == 0) return *g_null;
    if (std::strcmp(mode, "high") == 0) return *g_high;
    if (std::strcmp(mode, "stack") == 0) return Recurse(0);
    if (std::strcmp(mode, "illegal") == 0) __builtin_trap();
    if (std::strcmp(mode, "breakpoint") == 0) DebugBreak();
    if (std::strcmp(mode, "throw") == 0) throw std::runtime_error("nobody catches this");
    return 3;  // no fault: a status the tests can tell from the handler's 0
}
