#include "platform/fault_handler.h"

// Self-contained on purpose, like its POSIX sibling: a fault test program builds this file
// alone, without the rest of the platform layer.

#include <windows.h>

#include <csignal>

namespace vessilo {
namespace {

constexpr uint32_t kAccessViolation = 0xC0000005;
// What an uncaught C++ exception reaches the handler with; it has no text of its own.
constexpr DWORD kCppException = 0xE06D7363;

char g_report[4096];
char g_stderrReport[4096];

volatile LONG g_installed = 0;
volatile LONG g_handling = 0;
FaultReportHook volatile g_hook = nullptr;
volatile int g_sourceLine = 0;
const char* volatile g_sourceFile = "";

// Appends within the buffer, always leaving room for the final NUL.
struct Writer {
    char* out;
    size_t size;
    size_t len = 0;

    void Text(const char* text) {
        while (*text && len + 1 < size) out[len++] = *text++;
    }
    void Signed(uint32_t value) {
        const int32_t v = static_cast<int32_t>(value);
        uint32_t magnitude = v < 0 ? 0u - value : value;
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (v < 0 && len + 1 < size) out[len++] = '-';
        while (n > 0 && len + 1 < size) out[len++] = digits[--n];
    }
    void Line(const char* label, uint32_t value) {
        Text(label);
        Signed(value);
        Text("\r");
    }
};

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

const char* FaultMessage(uint32_t code) {
    switch (code) {
        case 0xC0000005:
            return "Invalid memory access";
        case 0xC000008C:
            return "Array bounds exceeded";
        case 0x80000003:
            return "Debugger breakpoint reached";
        case 0x80000002:
            return "Misaligned data access";
        case 0xC000008D:
            return "Denormal floating-point operand";
        case 0xC000008E:
            return "Division by zero (floating-point)";
        case 0xC000008F:
            return "Inexact floating-point result";
        case 0xC0000090:
            return "Invalid floating-point operation";
        case 0xC0000091:
            return "Floating-point overflow (exponent to great)";
        case 0xC0000092:
            return "Floating-point stack overflow or underflow";
        case 0xC0000093:
            return "Floating-point underflow (exponent too small)";
        case 0xC000001D:
            return "Illegal instruction";
        case 0xC0000006:
            return "Memory page error";
        case 0xC0000094:
            return "Division by zero ";
        case 0xC0000095:
            return "Integer overflow";
        case 0xC0000026:
            return "Exception handler returned unknown value";
        case 0xC0000025:
            return "Exception handler tried to continue after non-continuable exception";
        case 0xC0000096:
            return "Privileged instruction";
        case 0x80000004:
            return "Single step trap";
        case 0xC00000FD:
            return "Stack overflow";
        default:
            return "Unknown error code";
    }
}

size_t FormatFaultReport(const FaultInfo& info, char* out, size_t size) {
    if (size == 0) return 0;
    Writer w{out, size};
    w.Text("A program error was detected:\r\r");
    w.Text("Error Message:   ");
    w.Text(FaultMessage(info.code));
    w.Text("\r");
    w.Line("Error Code:      ", info.code);
    w.Line("Code Address:    ", info.codeAddress);
    if (info.code == kAccessViolation) w.Line("Target Address:  ", info.targetAddress);
    w.Line("Sourcecode line: ", static_cast<uint32_t>(info.sourceLine));
    w.Text("Sourcecode file: ");
    w.Text(info.sourceFile ? info.sourceFile : "");
    w.Text("\r\rRegister content:\r");
    static const char* const kLabels[8] = {
        "EAX = ", "EBX = ", "ECX = ", "EDX = ", "EBP = ", "ESI = ", "EDI = ", "ESP = "};
    for (int i = 0; i < 8; ++i) w.Line(kLabels[i], info.registers[i]);
    out[w.len] = '\0';
    return w.len;
}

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
