/*
 * Tests NativeLibraryName and DynamicLibrary against probe libraries beside the program and the
 * system math library. The tests show that a load tries the program folder and then the system
 * path, and also a .so.1 name. They also show that LastLibraryLoadError gathers one reason per
 * name tried and is empty after a success.
 */
#include "platform/dynamic_library.h"

#include <gtest/gtest.h>

#include "platform/program_path.h"

namespace vessilo {
namespace {

TEST(DynamicLibraryTest, MapsWindowsNamesToSharedObjects) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // The folder and a .dll ending in any case are dropped and lib and .so are added, keeping the
    // stem's case. A name already ending in .so.6 and the empty name pass unchanged.
    const Case cases[] = {
        {"vessilo.dll", "libvessilo.so"}, {"VESSILO.DLL", "libVESSILO.so"},
        {"vessilo", "libvessilo.so"},     {"C:\\x\\probe.dll", "libprobe.so"},
        {"libm.so.6", "libm.so.6"},       {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NativeLibraryName(c.name), c.expected) << c.name;
}

TEST(DynamicLibraryTest, LoadsFromTheProgramFolderAndFindsSymbolsByName) {
    DynamicLibrary library;
    ASSERT_TRUE(library.Load("platform_probe.dll"));
    using Probe = int (*)(int);
    const auto probe = reinterpret_cast<Probe>(library.Symbol("ProbeAnswer"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe(20), 41);
    EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);
    // After Unload, IsLoaded is false and Symbol returns null.
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.Symbol("ProbeAnswer"), nullptr);

    // The same library named with its folder.
    ASSERT_TRUE(library.Load(ProgramFolder() + "/platform_probe.dll"));
    EXPECT_NE(library.Symbol("ProbeAnswer"), nullptr);
}

TEST(DynamicLibraryTest, FallsBackToTheSystemLibraryPath) {
    DynamicLibrary library;
    // The math library is on every system's path, not beside the program.
    ASSERT_TRUE(library.Load("libm.so.6"));
    EXPECT_NE(library.Symbol("cos"), nullptr);
}

TEST(DynamicLibraryTest, FallsBackToTheVersionedNameWithoutTheDevelopmentLink) {
    // Only libversioned_probe.so.1 lies beside the program.
    DynamicLibrary library;
    ASSERT_TRUE(library.Load("versioned_probe.dll")) << LastLibraryLoadError();
    const auto probe = reinterpret_cast<int (*)(int)>(library.Symbol("ProbeAnswer"));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe(1), 3);
    // A success clears the reasons left by the names tried before it.
    EXPECT_EQ(LastLibraryLoadError(), "");
}

TEST(DynamicLibraryTest, ReportsTheLoadersReasonForEveryNameTried) {
    DynamicLibrary library;
    ASSERT_FALSE(library.Load("no_such_library_here.dll"));
    const std::string missing = LastLibraryLoadError();
    // Both the .so and the .so.1 name must appear, each followed by a colon and the loader's
    // reason.
    EXPECT_NE(missing.find("libno_such_library_here.so:"), std::string::npos) << missing;
    EXPECT_NE(missing.find("libno_such_library_here.so.1:"), std::string::npos) << missing;

    // A broken file beside the program: its own reason, not the later miss on the path.
    ASSERT_FALSE(library.Load("broken_probe.dll"));
    const std::string broken = LastLibraryLoadError();
    // The reason names the full path in the program folder, and the later miss for the bare name
    // must not replace it.
    EXPECT_NE(broken.find(ProgramFolder() + "/libbroken_probe.so"), std::string::npos) << broken;
    EXPECT_EQ(broken.find("libbroken_probe.so: cannot open shared object file"), std::string::npos)
        << broken;

    ASSERT_TRUE(library.Load("platform_probe.dll"));
    EXPECT_EQ(LastLibraryLoadError(), "");
}

TEST(DynamicLibraryTest, MissingLibrariesDoNotLoad) {
    DynamicLibrary library;
    EXPECT_FALSE(library.Load("no_such_library_here.dll"));
    // An explicit folder is not searched past: the missing folder fails although the same file
    // lies in the program folder.
    EXPECT_FALSE(library.Load("/nonexistent/folder/platform_probe.dll"));
    EXPECT_FALSE(library.Load(""));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.Symbol("ProbeAnswer"), nullptr);
}

}  // namespace
}  // namespace vessilo
