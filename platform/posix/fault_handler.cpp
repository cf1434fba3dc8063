#include "platform/fault_handler.h"

// Self-contained on purpose: the fault tests build this file into small programs of their
// own, without sanitizers, so it uses nothing else of the platform layer; the report text
// it shares with the Win32 handler comes in as an included source.

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstring>

#include "platform/portable/fault_report.inc"

namespace vessilo {
namespace {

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
