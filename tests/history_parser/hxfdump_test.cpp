// The dump tool as a user runs it: on the demo file and on a file it must refuse.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "tests/equipment/hxf_builder/demo_file.h"
#include "tests/history_parser/vessilo_api.h"

namespace vessilo_test {
namespace {

struct DumpRun {
    int status = -1;
    std::string output;
};

DumpRun Dump(const hxf::Bytes& bytes, const std::string& name) {
    const std::string path =
        testing::TempDir() + "hxfdump_test_" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    DumpRun run;
    FILE* pipe = popen((std::string(HXFDUMP_PATH) + " '" + path + "' 2>&1").c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::remove(path.c_str());
    return run;
}

TEST(HxfDump, PrintsHeaderAndEveryLine) {
    const hxf::Bytes bytes = hxf::DemoWeek().Build();
    std::string expected;
    {
        ASSERT_EQ(Api().specify(bytes.data(), static_cast<int>(bytes.size())), 0);
        expected = Api().header();
        Api().close();
    }
    for (const std::string& line : ReadAll(bytes).lines) expected += line;
    const DumpRun run = Dump(bytes, "demo.hxf");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, expected);
}

TEST(HxfDump, RefusedAndStoppedFiles) {
    hxf::HxfFile other;
    other.product = "Other";
    DumpRun run = Dump(other.Build(), "other.hxf");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("refused (7): the file comes from another manufacturer or product"),
              std::string::npos)
        << run.output;

    std::vector<hxf::Message> messages = hxf::DemoWeek().Messages();
    messages.back().badChecksum = true;
    run = Dump(hxf::Serialize(messages), "bad.hxf");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("Stop\tChecksum failed"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace vessilo_test
