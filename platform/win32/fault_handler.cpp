#include "platform/fault_handler.h"

// Self-contained on purpose, like its POSIX sibling: a fault test program builds this file
// alone, without the rest of the platform layer. The shared report text is included.

#include <windows.h>

#include <csignal>

#include "platform/portable/fault_report.inc"

namespace vessilo {
namespace {

char g_report[4096];
char g_stderrReport[4096];

volatile LONG g_installed = 0;
volatile LONG g_handling = 0;
FaultReportHook volatile g_hook = nullptr;
volatile int g_sourceLine = 0;
const char* volatile g_sourceFile = "";

uint32_t Low32(uintptr_t value) {
    return static_cast<uint32_t>(value);
}

LONG WINAPI OnFault(EXCEPTION_POINTERS* pointers) {
    // A fault inside the report (in the hook, say) ends the process without a second try.
    if (InterlockedExchange(&g_handling, 1) != 0) TerminateProcess(GetCurrentProcess(), 0);

    FaultInfo fault;
    const EXCEPTION_RECORD* record = pointers ? pointers->ExceptionRecord : nullptr;
    if (record) {
        fault.code = static_cast<uint32_t>(record->ExceptionCode);
        fault.codeAddress = Low32(reinterpret_cast<uintptr_t>(record->ExceptionAddress));
        // The second parameter of an access violation is the address that was accessed.
        if (fault.code == kAccessViolation && record->NumberParameters >= 2)
            fault.targetAddress = Low32(record->ExceptionInformation[1]);
    }
    if (pointers && pointers->ContextRecord) {
        const CONTEXT& c = *pointers->ContextRecord;
#if defined(_M_X64) || defined(__x86_64__)
        const DWORD64 regs[8] = {c.Rax, c.Rbx, c.Rcx, c.Rdx, c.Rbp, c.Rsi, c.Rdi, c.Rsp};
#else
        const DWORD regs[8] = {c.Eax, c.Ebx, c.Ecx, c.Edx, c.Ebp, c.Esi, c.Edi, c.Esp};
#endif
        for (int i = 0; i < 8; ++i) fault.registers[i] = Low32(static_cast<uintptr_t>(regs[i]));
    }
    fault.sourceLine = g_sourceLine;
    fault.sourceFile = g_sourceFile;

    const size_t len = FormatFaultReport(fault, g_report, sizeof g_report);
    // Standard error, where there is one, gets ordinary line ends so that a log shows every
    // line.
    for (size_t i = 0; i < len; ++i) g_stderrReport[i] = g_report[i] == '\r' ? '\n' : g_report[i];
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err != nullptr && err != INVALID_HANDLE_VALUE) {
        DWORD put = 0;
        WriteFile(err, g_stderrReport, static_cast<DWORD>(len), &put, nullptr);
    }
    if (FaultReportHook hook = g_hook) {
        hook(g_report);
    } else {
        MessageBoxA(GetForegroundWindow(), g_report, "Error", MB_OK | MB_ICONERROR);
    }
    // At once and with status 0: no clean-up that could fault again or hang.
    TerminateProcess(GetCurrentProcess(), 0);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The runtime ends an uncaught C++ exception with abort(), which bypasses the exception
// filter; raised as an exception it gets the same report and status 0.
void OnAbort(int) {
    RaiseException(kCppException, EXCEPTION_NONCONTINUABLE, 0, nullptr);
}

}  // namespace

void SetFaultReportHook(FaultReportHook hook) {
    g_hook = hook;
}

void SetSourcePosition(int line, const char* file) {
    g_sourceFile = file ? file : "";
    g_sourceLine = line;
}

void InstallFaultHandler() {
    if (InterlockedExchange(&g_installed, 1) != 0) return;
    // A stack overflow leaves the handler only the guard page's worth of stack; reserve more
    // so that the report and its message box still fit.
    ULONG reserve = 64 * 1024;
    SetThreadStackGuarantee(&reserve);
    // No system error box of its own: the report is the program's word on the fault.
    SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(OnFault);
    std::signal(SIGABRT, OnAbort);
}

}  // namespace vessilo
