// The dump tool as a user runs it: its options, the demo file, files it must refuse and a
// library it cannot load, each with its message and exit status.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>

#include "tests/equipment/hxf_builder/demo_file.h"
#include "tests/equipment/program_run/program_run.h"
#include "tests/history_parser/vessilo_api.h"

namespace vessilo_test {
namespace {

using DumpRun = program_run::ProgramRun;

// Writes the bytes unchanged, in binary mode with no newline translation. The unnamed stream is
// flushed and closed at the end of the statement, so the file is complete before any command reads
// it. Write errors are not checked.
void WriteFile(const std::string& path, const hxf::Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A folder of its own for each test program run, removed at the end.
class HxfDumpTest : public ::testing::Test {
  protected:
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder. That is why the
    // pattern is a writable string passed by its first character. The returned pointer refers to
    // that string, and its text is copied into folder_.
    HxfDumpTest() {
        std::string pattern = testing::TempDir() + "hxfdump_test_XXXXXX";
        folder_ = ::mkdtemp(&pattern[0]);
    }
    // The path is single-quoted so that a temporary directory whose name has spaces is removed as
    // one argument.
    ~HxfDumpTest() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    // Runs `command` (a shell command line; HXFDUMP stands for the tool) inside the folder.
    DumpRun Run(const std::string& command, const std::string& program = HXFDUMP_PATH) const {
        std::string line = command;
        // Each HXFDUMP is swapped for the quoted program path; 7 is the length of "HXFDUMP". So
        // "HXFDUMP -- -demo.hxf" runs as "'<program>' -- -demo.hxf". The search restarts from the
        // beginning after every replacement.
        for (size_t at; (at = line.find("HXFDUMP")) != std::string::npos;) {
            line.replace(at, 7, "'" + program + "'");
        }
        return program_run::RunCommand("cd '" + folder_ + "' && " + line, Path(""));
    }

    // hxfdump copied into a folder of its own, with `library` as libvessilo.so beside it.
    std::string LonelyDump(const std::string& library) const {
        const std::string lonely = Path("lonely");
        ::mkdir(lonely.c_str(), 0755);
        // The tool is copied into the lonely folder, so "beside the tool" means that folder for
        // the loader checks below.
        std::system(("cp '" HXFDUMP_PATH "' '" + lonely + "/hxfdump'").c_str());
        // An empty library string leaves no file at all. Any other string becomes the file's whole
        // content, such as "not a library", which the loader must reject.
        if (!library.empty()) std::ofstream(lonely + "/libvessilo.so") << library;
        return lonely + "/hxfdump";
    }

    std::string folder_;
};

// Builds the expected output straight from the library: the header while the bytes are specified,
// then close. After that, every line ReadAll gives for the same bytes is appended in order.
std::string ExpectedDump(const hxf::Bytes& bytes) {
    EXPECT_EQ(Api().specify(bytes.data(), static_cast<int>(bytes.size())), 0);
    std::string expected = Api().header();
    Api().close();
    for (const std::string& line : ReadAll(bytes).lines) expected += line;
    return expected;
}

TEST_F(HxfDumpTest, PrintsHeaderAndEveryLineFromAFileOrStandardInput) {
    const hxf::Bytes bytes = hxf::DemoWeek().Build();
    WriteFile(Path("demo.hxf"), bytes);
    // This copy's name starts with a dash, for the case where "--" must end option parsing so the
    // name is taken as a file.
    WriteFile(Path("-demo.hxf"), bytes);
    const std::string expected = ExpectedDump(bytes);
    for (const char* command : {"HXFDUMP demo.hxf", "HXFDUMP - < demo.hxf",
                                "cat demo.hxf | HXFDUMP -", "HXFDUMP -- -demo.hxf"}) {
        const DumpRun run = Run(command);
        EXPECT_EQ(run.status, 0) << command << ": " << run.err;
        EXPECT_EQ(run.out, expected) << command;
        EXPECT_EQ(run.err, "") << command;
    }
}

// Usage and opening problems end with status 2; files that open but are refused end with status 1.
// Each message only has to appear somewhere in standard error, and standard output must stay empty
// in every case.
TEST_F(HxfDumpTest, EveryProblemHasItsMessageAndStatus) {
    std::ofstream(Path("empty.hxf")).close();
    std::ofstream(Path("notes.txt")) << "shopping list\n";
    ::mkdir(Path("controller").c_str(), 0755);
    ::mkfifo(Path("pipe").c_str(), 0600);
    hxf::HxfFile other;
    other.product = "Other";
    WriteFile(Path("other.hxf"), other.Build());

    struct Case {
        const char* command;
        int status;
        const char* message;  // in standard error; "" for none
    };
    const Case cases[] = {
        {"HXFDUMP", 2, "hxfdump: no history file named\nusage: hxfdump"},
        {"HXFDUMP a.hxf b.hxf", 2, "hxfdump: one history file at a time, not 2\nusage: hxfdump"},
        {"HXFDUMP --verbose x.hxf", 2, "hxfdump: unknown option --verbose\nusage: hxfdump"},
        {"HXFDUMP missing.hxf", 2,
         "hxfdump: cannot open missing.hxf: No such file or directory; check the file name"},
        {"HXFDUMP controller", 2, "hxfdump: controller is a folder; name the history file inside it"},
        {"HXFDUMP pipe", 2, "hxfdump: cannot open pipe: not a regular file"},
        {"HXFDUMP empty.hxf", 1,
         "hxfdump: empty.hxf is empty (0 bytes), not a controller history file; copy the file"},
        {"HXFDUMP - < empty.hxf", 1, "hxfdump: standard input is empty (0 bytes)"},
        {"HXFDUMP notes.txt", 1,
         "hxfdump: notes.txt refused (1): not a controller history file (unknown format header)"},
        {"HXFDUMP other.hxf", 1,
         "hxfdump: other.hxf refused (7): the file comes from another manufacturer or product"},
    };
    for (const Case& c : cases) {
        const DumpRun run = Run(c.command);
        EXPECT_EQ(run.status, c.status) << c.command;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.command << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.command;
    }
}

TEST_F(HxfDumpTest, HelpAndVersionGoToStandardOutput) {
    DumpRun run = Run("HXFDUMP --help");
    EXPECT_EQ(run.status, 0);
    // rfind with position 0 can only match at the start, so this is a prefix test for the usage
    // line.
    EXPECT_EQ(run.out.rfind("usage: hxfdump [--help] [--version] [--] FILE\n", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
    run = Run("HXFDUMP --version");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::regex_match(run.out, std::regex("hxfdump \\(vessilo\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << run.out;
    EXPECT_EQ(run.err, "");
}

// Unsetting LD_LIBRARY_PATH keeps the environment from supplying the library, so only a file
// beside the lonely copy can satisfy the load.
TEST_F(HxfDumpTest, ALibraryThatCannotLoadIsReportedWithTheLoadersReason) {
    WriteFile(Path("demo.hxf"), hxf::DemoWeek().Build());
    struct Case {
        const char* library;  // the file beside the tool; "" for none
        const char* reason;
    };
    // The no-library case must come first. The same lonely folder is reused, and nothing removes a
    // libvessilo.so once a case writes it. The second reason holds the path ending in /lonely/,
    // which shows that the file beside the copy was the one tried.
    const Case cases[] = {
        {"", "libvessilo.so: cannot open shared object file"},
        {"not a library", "/lonely/libvessilo.so: "},
    };
    for (const Case& c : cases) {
        const std::string program = LonelyDump(c.library);
        const DumpRun run = Run("env -u LD_LIBRARY_PATH HXFDUMP demo.hxf", program);
        EXPECT_EQ(run.status, 2) << c.library;
        EXPECT_EQ(run.err.rfind("hxfdump: cannot load the vessilo library (libvessilo.so): ", 0), 0u)
            << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("; install it beside hxfdump or on the system's library path\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(HxfDumpTest, AStoppedFileKeepsItsLinesAndSaysSo) {
    std::vector<hxf::Message> messages = hxf::DemoWeek().Messages();
    // Only the last message's checksum is spoiled, so every earlier line prints before the stop.
    // Those lines must stay on standard output, with status 1 and a single line on standard error.
    messages.back().badChecksum = true;
    WriteFile(Path("bad.hxf"), hxf::Serialize(messages));
    const DumpRun run = Run("HXFDUMP bad.hxf");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Stop\tChecksum failed"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "hxfdump: the library stopped reading bad.hxf\n");
}

}  // namespace
}  // namespace vessilo_test
