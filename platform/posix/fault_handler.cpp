#include "platform/fault_handler.h"

// Self-contained on purpose: the fault tests build this file into small programs of their
// own, without sanitizers, so it uses nothing else of the platform layer.

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstring>

namespace vessilo {
namespace {

// Windows exception codes the signals stand for.
constexpr uint32_t kAccessViolation = 0xC0000005;
constexpr uint32_t kArrayBounds = 0xC000008C;
constexpr uint32_t kBreakpoint = 0x80000003;
constexpr uint32_t kMisaligned = 0x80000002;
constexpr uint32_t kFloatDenormal = 0xC000008D;
constexpr uint32_t kFloatDivide = 0xC000008E;
constexpr uint32_t kFloatInexact = 0xC000008F;
constexpr uint32_t kFloatInvalid = 0xC0000090;
constexpr uint32_t kFloatOverflow = 0xC0000091;
constexpr uint32_t kFloatStack = 0xC0000092;
constexpr uint32_t kFloatUnderflow = 0xC0000093;
constexpr uint32_t kIllegalInstruction = 0xC000001D;
constexpr uint32_t kPageError = 0xC0000006;
constexpr uint32_t kIntDivide = 0xC0000094;
constexpr uint32_t kIntOverflow = 0xC0000095;
constexpr uint32_t kInvalidDisposition = 0xC0000026;
constexpr uint32_t kNoncontinuable = 0xC0000025;
constexpr uint32_t kPrivileged = 0xC0000096;
constexpr uint32_t kSingleStep = 0x80000004;
constexpr uint32_t kStackOverflow = 0xC00000FD;
// What an uncaught C++ exception reaches the Windows handler with; it has no text of its own.
constexpr uint32_t kCppException = 0xE06D7363;

// A fault this close to the stack pointer is the stack running into its guard page.
constexpr uintptr_t kStackReach = 64 * 1024;

// Big enough for the report hook to show a message box after a stack overflow.
alignas(16) char g_altStack[512 * 1024];
char g_report[4096];
char g_stderrReport[4096];

volatile sig_atomic_t g_installed = 0;
volatile sig_atomic_t g_handling = 0;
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

uint32_t CodeFor(int signal, const siginfo_t* info, uintptr_t address, uintptr_t stackPointer) {
    switch (signal) {
        case SIGSEGV:
            if (address + kStackReach >= stackPointer && address <= stackPointer + kStackReach)
                return kStackOverflow;
            return kAccessViolation;
        case SIGFPE:
            switch (info->si_code) {
                case FPE_INTDIV:
                    return kIntDivide;
                case FPE_INTOVF:
                    return kIntOverflow;
                case FPE_FLTDIV:
                    return kFloatDivide;
                case FPE_FLTOVF:
                    return kFloatOverflow;
                case FPE_FLTUND:
                    return kFloatUnderflow;
                case FPE_FLTRES:
                    return kFloatInexact;
                case FPE_FLTINV:
                    return kFloatInvalid;
                case FPE_FLTSUB:
                    return kArrayBounds;
                default:
                    return kIntDivide;
            }
        case SIGILL:
            return (info->si_code == ILL_PRVOPC || info->si_code == ILL_PRVREG)
                       ? kPrivileged
                       : kIllegalInstruction;
        case SIGBUS:
            return info->si_code == BUS_ADRALN ? kMisaligned : kPageError;
        case SIGTRAP:
            return info->si_code == TRAP_TRACE ? kSingleStep : kBreakpoint;
        default:
            return kCppException;
    }
}

void OnFault(int signal, siginfo_t* info, void* context) {
    // A fault inside the report (in the hook, say) ends the process without a second try.
    if (g_handling) _exit(0);
    g_handling = 1;

    FaultInfo fault;
    uintptr_t stackPointer = 0;
#if defined(__x86_64__)
    const greg_t* regs = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    const greg_t order[8] = {REG_RAX, REG_RBX, REG_RCX, REG_RDX,
                             REG_RBP, REG_RSI, REG_RDI, REG_RSP};
    for (int i = 0; i < 8; ++i) fault.registers[i] = static_cast<uint32_t>(regs[order[i]]);
    fault.codeAddress = static_cast<uint32_t>(regs[REG_RIP]);
    stackPointer = static_cast<uintptr_t>(regs[REG_RSP]);
#elif defined(__i386__)
    const greg_t* regs = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    const int order[8] = {REG_EAX, REG_EBX, REG_ECX, REG_EDX, REG_EBP, REG_ESI, REG_EDI, REG_ESP};
    for (int i = 0; i < 8; ++i) fault.registers[i] = static_cast<uint32_t>(regs[order[i]]);
    fault.codeAddress = static_cast<uint32_t>(regs[REG_EIP]);
    stackPointer = static_cast<uintptr_t>(regs[REG_ESP]);
#else
    (void)context;
#endif
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    fault.code = CodeFor(signal, info, address, stackPointer);
    if (fault.code == kAccessViolation) fault.targetAddress = static_cast<uint32_t>(address);
    fault.sourceLine = g_sourceLine;
    fault.sourceFile = g_sourceFile;

    // A reader of standard error that went away must not end the process with a signal.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);

    const size_t len = FormatFaultReport(fault, g_report, sizeof g_report);
    // Standard error gets ordinary line ends, so that a terminal or a log shows every line.
    std::memcpy(g_stderrReport, g_report, len);
    for (size_t i = 0; i < len; ++i) {
        if (g_stderrReport[i] == '\r') g_stderrReport[i] = '\n';
    }
    for (size_t done = 0; done < len;) {
        const ssize_t put = write(STDERR_FILENO, g_stderrReport + done, len - done);
        if (put <= 0) break;
        done += static_cast<size_t>(put);
    }
    if (FaultReportHook hook = g_hook) hook(g_report);
    _exit(0);
}

}  // namespace

const char* FaultMessage(uint32_t code) {
    switch (code) {
        case kAccessViolation:
            return "Invalid memory access";
        case kArrayBounds:
            return "Array bounds exceeded";
        case kBreakpoint:
            return "Debugger breakpoint reached";
        case kMisaligned:
            return "Misaligned data access";
        case kFloatDenormal:
            return "Denormal floating-point operand";
        case kFloatDivide:
            return "Division by zero (floating-point)";
        case kFloatInexact:
            return "Inexact floating-point result";
        case kFloatInvalid:
            return "Invalid floating-point operation";
        case kFloatOverflow:
            return "Floating-point overflow (exponent to great)";
        case kFloatStack:
            return "Floating-point stack overflow or underflow";
        case kFloatUnderflow:
            return "Floating-point underflow (exponent too small)";
        case kIllegalInstruction:
            return "Illegal instruction";
        case kPageError:
            return "Memory page error";
        case kIntDivide:
            return "Division by zero ";
        case kIntOverflow:
            return "Integer overflow";
        case kInvalidDisposition:
            return "Exception handler returned unknown value";
        case kNoncontinuable:
            return "Exception handler tried to continue after non-continuable exception";
        case kPrivileged:
            return "Privileged instruction";
        case kSingleStep:
            return "Single step trap";
        case kStackOverflow:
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
    if (g_installed) return;
    g_installed = 1;
    // The handler runs on its own stack, so that a stack overflow can still be reported.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFault;
    // SA_NODEFER: a fault inside the handler re-enters it and ends the process at once,
    // instead of the kernel killing it with a non-zero status.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    static const int kSignals[] = {SIGSEGV, SIGFPE, SIGILL, SIGBUS, SIGTRAP, SIGABRT};
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace vessilo
