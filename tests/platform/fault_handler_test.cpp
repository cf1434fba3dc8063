/*
 * Tests the fault handler by running the fault_child helper in a forked process, one run per kind
 * of fault, with its output and error streams on pipes. RunChild gathers both streams until they
 * close and then reads the exit status. ExpectReport checks the CR-separated report line by line.
 * The last tests call FormatFaultReport and FaultMessage directly.
 */
#include "platform/fault_handler.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>

namespace vessilo {
namespace {

// Output of one helper run; status holds the raw waitpid status, which WIFEXITED and WEXITSTATUS
// read.
struct ChildResult {
    std::string out;  // what the report hook received
    std::string err;
    int status = -1;
};

// Runs the faulting helper with the given arguments and collects both streams.
// With `closedStderr` nobody reads standard error: writes to it fail with a broken pipe.
ChildResult RunChild(std::vector<std::string> args, bool closedStderr = false) {
    // O_CLOEXEC keeps the pipe ends out of the helper after exec. The dup2 copies on descriptors 1
    // and 2 lack the flag, so only those survive.
    int out[2], err[2];
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        // The argument strings stay alive in args until execv replaces the process; exit 99 marks
        // a failed exec.
        std::vector<char*> argv{const_cast<char*>(FAULT_CHILD_PATH)};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(FAULT_CHILD_PATH, argv.data());
        ::_exit(99);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Closed before polling, so the helper's writes to standard error find no reader.
    if (closedStderr) ::close(err[0]);
    ChildResult result;
    // poll skips negative descriptors, so a closed stream drops out without rebuilding the set.
    struct pollfd fds[2] = {{out[0], POLLIN, 0}, {closedStderr ? -1 : err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = closedStderr ? 1 : 2;
    // The loop ends once every polled stream has closed, or when poll fails or sees nothing for 20
    // seconds. Ends still open are closed below.
    while (open > 0 && ::poll(fds, 2, 20000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents) continue;
            char chunk[4096];
            // At the helper's exit, POLLHUP sets revents and this read returns 0, so the stream is
            // closed and counted off.
            const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                sinks[i]->append(chunk, static_cast<size_t>(got));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (auto& f : fds) {
        if (f.fd >= 0) ::close(f.fd);
    }
    ::waitpid(pid, &result.status, 0);
    return result;
}

std::vector<std::string> SplitCr(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1) {
        lines.push_back(text.substr(start, cr - start));
    }
    // Text after the last CR leaves start short of the size, so a report missing its final CR
    // fails here.
    EXPECT_EQ(start, text.size()) << "every line ends with CR";
    return lines;
}

// Checks the report's lines against the expected head (up to the register block) and
// checks the register lines' form.
void ExpectReport(const std::string& report, const std::vector<std::string>& head) {
    EXPECT_EQ(report.find('\n'), std::string::npos);
    const auto lines = SplitCr(report);
    // Twelve lines follow the head: source line, source file, a blank line, the register title and
    // eight registers.
    ASSERT_EQ(lines.size(), head.size() + 12) << report;
    for (size_t i = 0; i < head.size(); ++i) {
        // A "*" entry stands for the code address, which varies between runs, so only its form is
        // checked.
        if (head[i] == "*") {
            EXPECT_TRUE(std::regex_match(lines[i], std::regex("Code Address:    -?[0-9]+")))
                << lines[i];
        } else {
            EXPECT_EQ(lines[i], head[i]);
        }
    }
    const size_t r = head.size();
    // The helper sets this position with SetSourcePosition just before it faults.
    EXPECT_EQ(lines[r], "Sourcecode line: 4711");
    EXPECT_EQ(lines[r + 1], "Sourcecode file: fault_child.cpp");
    EXPECT_EQ(lines[r + 2], "");
    EXPECT_EQ(lines[r + 3], "Register content:");
    const char* labels[8] = {"EAX", "EBX", "ECX", "EDX", "EBP", "ESI", "EDI", "ESP"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(
            std::regex_match(lines[r + 4 + i], std::regex(std::string(labels[i]) + " = -?[0-9]+")))
            << lines[r + 4 + i];
    }
}

TEST(FaultHandlerTest, IntegerDivisionByZeroIsReportedAndEndsWithStatusZero) {
    const ChildResult child = RunChild({"divide"});
    ASSERT_TRUE(WIFEXITED(child.status)) << child.err;
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    // The error code prints as a signed 32-bit number: 0xC0000094, whose message keeps its
    // trailing space, prints as -1073741676.
    ExpectReport(child.out,
                 {"A program error was detected:", "", "Error Message:   Division by zero ",
                  "Error Code:      -1073741676", "*"});
    // Standard error carries the same report with ordinary line ends.
    std::string asLines = child.out;
    for (char& c : asLines) {
        if (c == '\r') c = '\n';
    }
    EXPECT_EQ(child.err, asLines);
}

TEST(FaultHandlerTest, ReadingAddressZeroIsAnInvalidMemoryAccessWithTargetZero) {
    const ChildResult child = RunChild({"null"});
    ASSERT_TRUE(WIFEXITED(child.status)) << child.err;
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    // Only an invalid memory access adds a Target Address line; reading through a null pointer
    // gives target 0.
    ExpectReport(child.out,
                 {"A program error was detected:", "", "Error Message:   Invalid memory access",
                  "Error Code:      -1073741819", "*", "Target Address:  0"});
}

TEST(FaultHandlerTest, StackOverflowAndIllegalInstructionAreTold) {
    const ChildResult stack = RunChild({"stack"});
    ASSERT_TRUE(WIFEXITED(stack.status)) << stack.err;
    EXPECT_EQ(WEXITSTATUS(stack.status), 0);
    ExpectReport(stack.out, {"A program error was detected:", "", "Error Message:   Stack overflow",
                             "Error Code:      -1073741571", "*"});

    const ChildResult illegal = RunChild({"illegal"});
    ASSERT_TRUE(WIFEXITED(illegal.status)) << illegal.err;
    EXPECT_EQ(WEXITSTATUS(illegal.status), 0);
    ExpectReport(illegal.out,
                 {"A program error was detected:", "", "Error Message:   Illegal instruction",
                  "Error Code:      -1073741795", "*"});
}

TEST(FaultHandlerTest, WithoutAHookTheReportStillReachesStandardError) {
    const ChildResult child = RunChild({"nohook", "divide"});
    ASSERT_TRUE(WIFEXITED(child.status));
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
    // Without a hook nothing reaches standard output, while standard error still starts with the
    // report in LF form.
    EXPECT_EQ(child.out, "");
    EXPECT_EQ(child.err.rfind("A program error was detected:\n\nError Message:   Division", 0), 0u)
        << child.err;
}

TEST(FaultHandlerTest, AFaultInTheHookOrABrokenStderrStillEndsWithStatusZero) {
    const ChildResult badHook = RunChild({"badhook", "null"});
    ASSERT_TRUE(WIFEXITED(badHook.status));
    EXPECT_EQ(WEXITSTATUS(badHook.status), 0);
    // Although the hook faults inside the handler, standard error still holds the start of the
    // report and the status is still 0.
    EXPECT_EQ(badHook.err.rfind("A program error was detected:\n", 0), 0u) << badHook.err;

    const ChildResult noReader = RunChild({"divide"}, true);
    ASSERT_TRUE(WIFEXITED(noReader.status));
    EXPECT_EQ(WEXITSTATUS(noReader.status), 0);
    // With standard error unread, the hook still copies the report to standard output with its CR
    // line ends.
    EXPECT_EQ(noReader.out.rfind("A program error was detected:\r", 0), 0u);
}

TEST(FaultHandlerTest, ReportTextHasTheFixedLayout) {
    FaultInfo info;
    info.code = 0xC0000005;
    info.codeAddress = 0x80401000;
    info.targetAddress = 0xFFFFFFFF;
    info.sourceLine = 120;
    info.sourceFile = "gui.cpp";
    // ESP's 0x7FFFFFFF prints as 2147483647, the largest value that stays positive.
    for (int i = 0; i < 8; ++i) info.registers[i] = static_cast<uint32_t>(i * 1000);
    info.registers[7] = 0x7FFFFFFF;
    char report[1024];
    const size_t len = FormatFaultReport(info, report, sizeof report);
    // Numbers print as signed 32 bits: code 0xC0000005 gives -1073741819, code address 0x80401000
    // gives -2143285248 and target 0xFFFFFFFF gives -1.
    EXPECT_EQ(std::string(report, len),
              "A program error was detected:\r\r"
              "Error Message:   Invalid memory access\r"
              "Error Code:      -1073741819\r"
              "Code Address:    -2143285248\r"
              "Target Address:  -1\r"
              "Sourcecode line: 120\r"
              "Sourcecode file: gui.cpp\r\r"
              "Register content:\r"
              "EAX = 0\rEBX = 1000\rECX = 2000\rEDX = 3000\r"
              "EBP = 4000\rESI = 5000\rEDI = 6000\rESP = 2147483647\r");

    // Cut to fit a small buffer, always terminated.
    char small[20];
    // Twenty bytes hold 19 characters and the terminator, so the text stops at "A program error
    // was" and the length is 19.
    EXPECT_EQ(FormatFaultReport(info, small, sizeof small), 19u);
    EXPECT_STREQ(small, "A program error was");
}

TEST(FaultHandlerTest, EveryCodeHasItsMessage) {
    struct Case {
        uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        {0xC0000005, "Invalid memory access"},
        {0xC000008C, "Array bounds exceeded"},
        {0x80000003, "Debugger breakpoint reached"},
        {0x80000002, "Misaligned data access"},
        {0xC000008D, "Denormal floating-point operand"},
        {0xC000008E, "Division by zero (floating-point)"},
        {0xC000008F, "Inexact floating-point result"},
        {0xC0000090, "Invalid floating-point operation"},
        {0xC0000091, "Floating-point overflow (exponent to great)"},
        {0xC0000092, "Floating-point stack overflow or underflow"},
        {0xC0000093, "Floating-point underflow (exponent too small)"},
        {0xC000001D, "Illegal instruction"},
        {0xC0000006, "Memory page error"},
        {0xC0000094, "Division by zero "},
        {0xC0000095, "Integer overflow"},
        {0xC0000026, "Exception handler returned unknown value"},
        {0xC0000025, "Exception handler tried to continue after non-continuable exception"},
        {0xC0000096, "Privileged instruction"},
        {0x80000004, "Single step trap"},
        {0xC00000FD, "Stack overflow"},
        {0xE06D7363, "Unknown error code"},
        {0, "Unknown error code"},
    };
    // 0 and codes outside the table both give "Unknown error code"; std::hex prints a failing code
    // in hex.
    for (const Case& c : cases) EXPECT_STREQ(FaultMessage(c.code), c.text) << std::hex << c.code;
    // Codes other than C0000005 have no target line.
    FaultInfo info;
    info.code = 0xC0000094;
    char report[1024];
    FormatFaultReport(info, report, sizeof report);
    // Code 0xC0000094 shows no Target line.
    EXPECT_EQ(std::string(report).find("Target"), std::string::npos);
}

}  // namespace
}  // namespace vessilo
