// Faults in the way named by its last argument after installing the fault handler. The
// report hook copies the report, as the message box would get it, to standard output; a
// first argument "nohook" leaves the hook unset, "badhook" sets one that faults itself.
// Windows adds faults of its own kinds.
#ifdef _WIN32
#include <windows.h>

#include <cstdint>
#include <stdexcept>
#else
#include <unistd.h>
#endif

#include <cstring>

#include "platform/fault_handler.h"

namespace {

void CopyToStdout(const char* report) {
    const size_t len = std::strlen(report);
#ifdef _WIN32
    // Straight to the handle: the CR line ends of the report arrive unchanged.
    DWORD put = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), report, static_cast<DWORD>(len), &put, nullptr);
#else
    for (size_t done = 0; done < len;) {
        const ssize_t put = write(STDOUT_FILENO, report + done, len - done);
        if (put <= 0) break;
        done += static_cast<size_t>(put);
    }
#endif
}

int* volatile g_badPointer = nullptr;

// A report hook that itself faults, as a message box might when the window is broken.
void FaultingHook(const char*) {
    *g_badPointer = 1;
}

volatile int g_dividend = 7;
volatile int g_zero = 0;
int* volatile g_null = nullptr;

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
    if (std::strcmp(hook, "badhook") == 0) {
        vessilo::SetFaultReportHook(FaultingHook);
    } else if (std::strcmp(hook, "nohook") != 0) {
        vessilo::SetFaultReportHook(CopyToStdout);
    }
    const char* mode = argc > 1 ? argv[argc - 1] : "";
    vessilo::SetSourcePosition(4711, "fault_child.cpp");
    if (std::strcmp(mode, "divide") == 0) return g_dividend / g_zero;
    if (std::strcmp(mode, "null") == 0) return *g_null;
    if (std::strcmp(mode, "stack") == 0) return Recurse(0);
    if (std::strcmp(mode, "illegal") == 0) __builtin_trap();
#ifdef _WIN32
    if (std::strcmp(mode, "high") == 0) {
        int* volatile high = reinterpret_cast<int*>(static_cast<uintptr_t>(0x80001234u));
        return *high;
    }
    if (std::strcmp(mode, "breakpoint") == 0) DebugBreak();
    if (std::strcmp(mode, "throw") == 0) throw std::runtime_error("nobody catches this");
#endif
    return 3;  // no fault: a status the tests can tell from the handler's 0
}
