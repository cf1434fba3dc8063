/*
 * Runs fault_child_win.exe from beside the test program once per fault kind, captures what its
 * report hook writes to standard output through a pipe, and checks the exit status and the
 * CR-separated report lines. RunChild starts the child and collects its output and status, Lines
 * splits that output at CR, and ValueAfter picks a labelled value out of those lines. A last test
 * calls FaultMessage directly for a few codes.
 */
#include "platform/fault_handler.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/program_path.h"
#include "platform/win32/encoding.h"

namespace vessilo {
namespace {

struct ChildRun {
    std::string out;
    // 99 stays when the child could not be started, so such a run fails the status checks instead
    // of passing as a handled fault.
    DWORD status = 99;
};

// Runs fault_child_win.exe (beside this program) and collects its standard output.
ChildRun RunChild(const std::string& arguments) {
    ChildRun run;
    // Both pipe ends are created inheritable so that the child receives the write end as its
    // standard output.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    EXPECT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    // The read end is then made non-inheritable, so only this process holds it.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    const std::string program = ProgramFolder() + "\\fault_child_win.exe";
    std::wstring command = win32::WideFromAnsi("\"" + program + "\" " + arguments);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so it gets the mutable wide buffer rather
    // than a literal.
    const bool started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    // The parent's copy of the write end is closed at once; otherwise ReadFile below would never
    // see the pipe end when the child exits, and the loop would block.
    CloseHandle(writeEnd);
    EXPECT_TRUE(started) << program;
    char chunk[4096];
    DWORD got = 0;
    // Reads until ReadFile fails or returns zero bytes, which happens once every write end is
    // closed, that is, when the child has ended.
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0)
        run.out.append(chunk, got);
    CloseHandle(readEnd);
    if (started) {
        // Waits at most 60 seconds; the exit code is read afterwards, whatever the wait returned.
        WaitForSingleObject(process.hProcess, 60000);
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    return run;
}

// Splits only at CR: "a\rb\r" and "a\rb" both give {"a", "b"}. An LF would stay inside a line,
// which the test rules out separately.
std::vector<std::string> Lines(const std::string& report) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t cr; (cr = report.find('\r', start)) != std::string::npos; start = cr + 1)
        lines.push_back(report.substr(start, cr - start));
    if (start < report.size()) lines.push_back(report.substr(start));
    return lines;
}

// Returns the rest of the first line that begins with label, or "<missing>" when no line does, so
// an absent line can be told from an empty value.
std::string ValueAfter(const std::vector<std::string>& lines, const std::string& label) {
    for (const std::string& line : lines) {
        if (line.compare(0, label.size(), label) == 0) return line.substr(label.size());
    }
    return "<missing>";
}

// A stack overflow is left out: Wine ends the process itself when the exception does not fit
// below its guard page, before any handler of the program runs.
TEST(Win32FaultHandler, ReportsTheRealExceptionAndEndsWithStatusZero) {
    struct Case {
        const char* mode;
        const char* message;
        const char* code;
        const char* target;  // nullptr: no target line
    };
    const Case cases[] = {
        {"divide", "Division by zero ", "-1073741676", nullptr},
        {"null", "Invalid memory access", "-1073741819", "0"},
        {"high", "Invalid memory access", "-1073741819", "-2147478988"},
        {"illegal", "Illegal instruction", "-1073741795", nullptr},
        {"breakpoint", "Debugger breakpoint reached", "-2147483645", nullptr},
        {"throw", "Unknown error code", "-529697949", nullptr},
    };
    // Each mode runs a fresh child, and SCOPED_TRACE names the mode in every failure message of
    // the iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const ChildRun run = RunChild(c.mode);
        // After reporting, the handler ends the process with status 0, whatever the fault.
        EXPECT_EQ(run.status, 0u);
        EXPECT_EQ(run.out.find('\n'), std::string::npos);  // CR line ends only
        const std::vector<std::string> lines = Lines(run.out);
        // With fewer than 17 lines the indexed checks could read past the end, so this mode stops
        // here and prints the raw output.
        ASSERT_GE(lines.size(), 17u) << run.out;
        EXPECT_EQ(lines[0], "A program error was detected:");
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], std::string("Error Message:   ") + c.message);
        EXPECT_EQ(lines[3], std::string("Error Code:      ") + c.code);
        EXPECT_NE(ValueAfter(lines, "Code Address:    "), "0");
        // Only the two memory access cases carry a target line; for the others ValueAfter must
        // come back with its "<missing>" marker.
        EXPECT_EQ(ValueAfter(lines, "Target Address:  "), c.target ? c.target : "<missing>");
        EXPECT_EQ(ValueAfter(lines, "Sourcecode line: "), "4711");
        EXPECT_EQ(ValueAfter(lines, "Sourcecode file: "), "fault_child.cpp");
        EXPECT_EQ(ValueAfter(lines, "Register content:"), "");
        EXPECT_NE(ValueAfter(lines, "ESP = "), "0");
        // The register dump closes the report, so the last line is its ESP entry.
        EXPECT_EQ(lines.back().compare(0, 6, "ESP = "), 0);
    }
}

TEST(Win32FaultHandler, FaultInTheReportEndsQuietlyAndNoFaultKeepsItsStatus) {
    // The hook faults while the report is being made, yet the process must still end with 0 and
    // nothing written.
    const ChildRun bad = RunChild("badhook divide");
    EXPECT_EQ(bad.status, 0u);
    EXPECT_EQ(bad.out, "");
    // Without a fault the child returns its own 3, so the handler leaves a normal exit status
    // alone.
    EXPECT_EQ(RunChild("none").status, 3u);
}

TEST(Win32FaultHandler, MessagesOfTheCodes) {
    EXPECT_STREQ(FaultMessage(0xC0000094), "Division by zero ");
    EXPECT_STREQ(FaultMessage(0xC0000091), "Floating-point overflow (exponent to great)");
    EXPECT_STREQ(FaultMessage(0xE06D7363), "Unknown error code");
}

}  // namespace
}  // namespace vessilo
