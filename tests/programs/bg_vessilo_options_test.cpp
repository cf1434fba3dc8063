// bg_vessilo started from a terminal: --help and --version answer without a window or an
// installed host, other "--" words are usage errors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "tests/equipment/program_run/program_run.h"

namespace {

using program_run::ProgramRun;

// No display and an empty prefix: an answer that needed either would show here.
ProgramRun RunWizard(const std::string& arguments) {
    const std::string base = testing::TempDir() + "bg_vessilo_options_" + std::to_string(getpid());
    return program_run::RunCommand("env -u DISPLAY VESSILO_PREFIX='" + base + ".noprefix' '" +
                                       BG_VESSILO_PATH + "' " + arguments + " </dev/null",
                                   base);
}

TEST(BgVessiloOptions, AnswersATerminalWithoutAWindow) {
    struct Case {
        const char* arguments;
        int status;
        const char* out;  // regular expression over standard output
        const char* err;  // regular expression over standard error
    };
    const Case cases[] = {
        {"--help", 0, "usage: bg_vessilo \"EDITION\\|FILE-NUMBER\\|\\|DEVICE\\|\\|HISTORY-FILE\"\n"
                      "[^]*See bg_vessilo\\(1\\)\\.\n", ""},
        {"--help extra words", 0, "usage: bg_vessilo [^]*", ""},
        {"'  --help'", 0, "usage: bg_vessilo [^]*", ""},  // the joined text is trimmed
        {"--version", 0, "bg_vessilo \\(vessilo\\) [0-9]+\\.[0-9]+\\.[0-9]+\n", ""},
        {"--verbose", 2, "",
         "bg_vessilo: unknown option --verbose\nusage: bg_vessilo [^\n]*\n"
         "Try 'bg_vessilo --help' for more\\.\n"},
        {"--", 2, "", "bg_vessilo: unknown option --\n[^]*"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = RunWizard(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments;
        EXPECT_TRUE(std::regex_match(run.out, std::regex(c.out))) << c.arguments << ": " << run.out;
        EXPECT_TRUE(std::regex_match(run.err, std::regex(c.err))) << c.arguments << ": " << run.err;
    }
}

}  // namespace
