#include "core/frame/invocation.h"

#include <gtest/gtest.h>

namespace vessilo {
namespace {

TEST(InvocationTest, FieldsOfTheInvocationText) {
    const struct {
        std::vector<std::string> arguments;
        const char* edition;
        int fileNumber;
        int device;
        const char* path;
    } cases[] = {
        {{"HELVOR5|42|x|157"}, "HELVOR5", 42, 157, ""},
        {{}, "HELVOR5", 0, 0, ""},
        // Split by the shell: the joining blank lands in the unused field 3.
        {{"HELVOR5|42|", "x|157"}, "HELVOR5", 42, 157, ""},
        // Blanks inside remain part of a text field; the integer reader skips them.
        {{"HELVOR5", "|", "42||", "1000|", "|/data/h", "1.hxf"},
         "HELVOR5 ",
         42,
         1000,
         "/data/h 1.hxf"},
        {{"   "}, "HELVOR5", 0, 0, ""},
        {{"||||"}, "HELVOR5", 0, 0, ""},
        {{"helvor4 pro|7|x|-999"}, "helvor4 pro", 7, -999, ""},
        {{"HELVOR5|abc|x|1 2 3"}, "HELVOR5", 0, 1, ""},
    };
    for (const auto& c : cases) {
        const Invocation invocation = ReadInvocation(JoinArguments(c.arguments));
        EXPECT_EQ(invocation.editionKey, c.edition);
        EXPECT_EQ(invocation.fileNumber, c.fileNumber);
        EXPECT_EQ(invocation.deviceNumber, c.device);
        EXPECT_EQ(invocation.importFilePath, c.path);
    }
}

TEST(InvocationTest, JoinedTextIsTrimmedOfBlanksOnly) {
    EXPECT_EQ(JoinArguments({" a", "b "}), "a b");
    EXPECT_EQ(JoinArguments({}), "");
}

}  // namespace
}  // namespace vessilo
