#pragma once
// Process-wide handler for unhandled faults: it writes the program-error report to the
// standard error stream, shows it through the report hook, and ends the process at once
// with exit status 0.

#include <cstddef>
#include <cstdint>

namespace vessilo {

// Installs the handler; later calls do nothing.
void InstallFaultHandler();

// Shows the report (text with CR line ends) to the user, e.g. in a message box titled
// "Error". It is called from inside the fault handler, on the faulting thread, after the
// report went to standard error; the process ends when it returns. It must not return to
// normal program flow (no exceptions, no longjmp). A second fault inside it ends the process
// at once, so a hook that cannot show its window safely only loses the box, not the report.
using FaultReportHook = void (*)(const char* report);
void SetFaultReportHook(FaultReportHook hook);

// The program's current source position for the report; `file` must stay valid (a string
// literal such as __FILE__). Cheap enough to call at each step of long work.
void SetSourcePosition(int line, const char* file);
#define VESSILO_SOURCE_POSITION() ::vessilo::SetSourcePosition(__LINE__, __FILE__)

// What is known about one fault, with the Windows exception code.
struct FaultInfo {
    uint32_t code = 0;
    uint32_t codeAddress = 0;
    uint32_t targetAddress = 0;  // reported for code C0000005 only
    int sourceLine = 0;
    const char* sourceFile = "";
    // EAX, EBX, ECX, EDX, EBP, ESI, EDI, ESP (on x86-64 the low 32 bits of RAX ... RSP).
    uint32_t registers[8] = {};
};

// Message text for an exception code ("Unknown error code" for codes not listed).
const char* FaultMessage(uint32_t code);

// Writes the report text (CR line ends, NUL-terminated, cut to fit) into `out` and returns
// its length. Safe to call inside a signal handler.
size_t FormatFaultReport(const FaultInfo& info, char* out, size_t size);

}  // namespace vessilo
