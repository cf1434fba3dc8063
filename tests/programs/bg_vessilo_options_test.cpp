// bg_vessilo started from a terminal: --help and --version answer without a window or an
// installed host, other "--" words are usage errors.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::remove(path.c_str());
    return text.str();
}

// No display and an empty prefix: an answer that needed either would show here.
ProgramRun RunWizard(const std::string& arguments) {
    const std::string base = testing::TempDir() + "bg_vessilo_options_" + std::to_string(getpid());
    const std::string command = "env -u DISPLAY VESSILO_PREFIX='" + base + ".noprefix' '" +
                                BG_VESSILO_PATH + "' " + arguments + " >'" + base + ".out' 2>'" +
                                base + ".err' </dev/null";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(base + ".out");
    run.err = Slurp(base + ".err");
    return run;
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
