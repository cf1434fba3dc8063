/*
 * Checks the Win32 platform helpers against the running test program and the system: the program
 * and settings paths, the tick clock, the user's primary language, loading vessilo.dll and finding
 * its exports, and serial port names and opening. EndsWith is the only local helper.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/clock.h"
#include "platform/dynamic_library.h"
#include "platform/locale.h"
#include "platform/program_path.h"
#include "platform/serial_port.h"

namespace vessilo {
namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Win32Program, SettingsFileLiesBesideTheProgram) {
    const std::string program = ProgramPath();
    EXPECT_TRUE(EndsWith(program, "\\win32_platform_tests.exe")) << program;
    EXPECT_EQ(ProgramFolder() + "\\win32_platform_tests.exe", program);
    // The settings file swaps the four characters of ".exe" for ".ini"; a name without an
    // extension just gets ".ini" appended, and an empty path gives "".
    EXPECT_EQ(SettingsFilePath(), program.substr(0, program.size() - 4) + ".ini");
    EXPECT_EQ(SettingsPathFor("C:\\H5\\BG_VESSILO.EXE"), "C:\\H5\\BG_VESSILO.ini");
    EXPECT_EQ(SettingsPathFor("C:\\H5\\bg_vessilo"), "C:\\H5\\bg_vessilo.ini");
    EXPECT_EQ(SettingsPathFor(""), "");
}

TEST(Win32Program, TickCountFollowsSleeping) {
    const uint32_t start = MonotonicTickCount();
    SleepMilliseconds(50);
    // Unsigned subtraction gives the right elapsed time even if the counter wraps between the two
    // reads.
    const uint32_t passed = MonotonicTickCount() - start;
    EXPECT_GE(passed, 30u);  // the tick count moves in steps of 10 to 16 ms
    EXPECT_LT(passed, 5000u);
}

TEST(Win32Program, UserLanguageIsTheDefaultLocales) {
    const int primary = PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID()));
    // Only these primary languages are expected back; any other user language yields 0.
    const int expected = (primary == 0x07 || primary == 0x09 || primary == 0x0A ||
                          primary == 0x0C || primary == 0x10 || primary == 0x13)
                             ? primary
                             : 0;
    EXPECT_EQ(UserPrimaryLanguage(), expected);
    EXPECT_EQ(PrimaryLanguageOfLocale("de-CH"), 0x07);
    // Locale names are accepted with '-' or '_' and with an encoding suffix; a language outside
    // the list, such as "pt", gives 0.
    EXPECT_EQ(PrimaryLanguageOfLocale("nl_BE.UTF-8"), 0x13);
    EXPECT_EQ(PrimaryLanguageOfLocale("pt-BR"), 0);
}

TEST(Win32Library, LoadsVessiloDllByNameAndFindsItsExports) {
    EXPECT_EQ(NativeLibraryName("vessilo.dll"), "vessilo.dll");
    EXPECT_EQ(NativeLibraryName("C:\\x\\vessilo.DLL"), "vessilo.DLL");
    // Keeps only the file name after the last separator, keeps the case of the extension, and
    // appends ".dll" when there is none.
    EXPECT_EQ(NativeLibraryName("vessilo"), "vessilo.dll");
    DynamicLibrary library;
    ASSERT_TRUE(library.Load("vessilo.dll"));  // found beside this program
    for (const char* name :
         {"SpecifyInputFile", "GetNextRecord", "GetHeaderLines", "GetParseFormat", "GetProductID",
          "GetSerialNumber", "GetZevVersionInfo", "GetHXFVersionInfo", "RevToLong",
          "CheckRevSupport", "CloseInputFile"}) {
        EXPECT_NE(library.Symbol(name), nullptr) << name;
    }
    EXPECT_EQ(library.Symbol("NoSuchExport"), nullptr);
    EXPECT_EQ(library.Symbol(""), nullptr);
    // After Unload no symbol is found, and the same object can load again by full path.
    library.Unload();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.Symbol("GetNextRecord"), nullptr);
    EXPECT_TRUE(library.Load(ProgramFolder() + "\\vessilo.dll"));
    EXPECT_FALSE(library.Load("no_such_library.dll"));
    EXPECT_FALSE(library.Load("C:\\no\\such\\folder\\vessilo.dll"));
}

TEST(Win32SerialPort, MissingPortsDoNotOpen) {
    EXPECT_EQ(SerialPortName(7), "COM7");
    // Port numbers of 0 and below do not open, and neither does 255.
    EXPECT_EQ(OpenSerialPort(0), nullptr);
    EXPECT_EQ(OpenSerialPort(-3), nullptr);
    EXPECT_EQ(OpenSerialPort(255), nullptr);
}

}  // namespace
}  // namespace vessilo
