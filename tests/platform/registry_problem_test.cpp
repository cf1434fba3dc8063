// A registry file that is not understood in full names its first faulty line, so that a
// typing error is not taken for a missing value.

#include <gtest/gtest.h>

#include <string>

#include "platform/posix/registry_file.h"

namespace vessilo {
namespace {

TEST(RegistryProblemTest, NamesTheFirstLineNotUnderstood) {
    const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n";
    const std::string key = "[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n";
    const struct {
        std::string file;
        std::string problem;  // "" for a file understood in full
    } cases[] = {
        {head + key + "\"path\"=\"/opt/h5/\"\r\n\"importdir\"=hex(2):2f,00,00,00\r\n", ""},
        {"REGEDIT4\r\n" + key + "\"n\"=dword:0000002a\r\n@=\"x\"\r\n; remark\r\n", ""},
        {head + key + "\"big\"=hex(b):01,02,03,04,05,06,07,08\r\n\"list\"=hex:01,\\\r\n  02\r\n", ""},
        {key + "\"path\"=\"/opt/h5/\"\r\n", "line 1: the file must begin with"},
        {head + "[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5\r\n", "line 3: a key's name must end"},
        {head + "[HKLM_WRONG\\software]\r\n", "line 3: a key must begin with HKEY_LOCAL_MACHINE"},
        {head + "\"path\"=\"/opt/h5/\"\r\n", "line 3: a value before the first key"},
        {head + key + "path=\"/opt/h5/\"\r\n", "line 4: not a key ([...]) nor a value"},
        {head + key + "\"path\"\"/opt/h5/\"\r\n", "line 4: a value needs \"=\""},
        {head + key + "\"path=\"/opt\r\n", "line 4: a value needs \"=\""},
        {head + key + "\"path\"=/opt/h5/\r\n", "line 4: the data of \"path\" is not understood"},
        {head + key + "\"n\"=dword:12345678\r\n\"m\"=dword:xyz\r\n", "line 5: the data of \"m\""},
    };
    for (const auto& c : cases) {
        // The file's text itself is passed in, so no prefix or file on disk is needed.
        const std::string problem = RegistryFileProblem(c.file);
        // An empty expectation means the whole file must raise no problem, including a REGEDIT4
        // header, a comment line, hex(b) data and a hex value continued over a backslash-ended
        // line.
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "") << c.file;
        } else {
            // rfind at position 0 only matches at the start, so this checks that the message
            // begins with the expected text and leaves the rest of its wording free; the message
            // and file are printed to show which case failed.
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem << "\n" << c.file;
        }
    }
}

}  // namespace
}  // namespace vessilo
