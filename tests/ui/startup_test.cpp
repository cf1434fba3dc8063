// Start-up: the installation check, the illegal call, the title and the first page.

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "core/frame/invocation.h"
#include "tests/ui/wizard_fixture.h"
#include "ui/wizard/main_procedure.h"

namespace vessilo {
namespace {

using namespace control;

// Adds a host installation under the fixture's prefix: an h5 folder with a lang folder and no
// language.ini, plus a registry file that each test writes on demand.
class StartupTest : public WizardTest {
  protected:
    void SetUp() override {
        WizardTest::SetUp();
        prefix_ = prefix;
        mkdir((prefix_ + "/h5").c_str(), 0700);
        mkdir((prefix_ + "/h5/lang").c_str(), 0700);
        // SetUp runs again inside the looping tests, so a language.ini from an earlier case has to
        // be removed here.
        std::remove((prefix_ + "/h5/lang/language.ini").c_str());
        // The loop ends once the script is played out.
        tk.beforeWait = [](HeadlessToolkit& t) {
            // Once more than 40 waits have passed with an empty queue, a close is requested, so
            // RunMainProcedure returns instead of waiting for ever.
            if (t.Waits() > 40 && t.Queued() == 0) t.RequestClose();
        };
    }
    // The values are appended as given, so callers supply their own \r\n line endings.
    void Registry(const std::string& values) {
        std::ofstream("" + prefix_ + "/registry.reg")
            << "Windows Registry Editor Version 5.00\r\n\r\n"
            << "[HKEY_LOCAL_MACHINE\\software\\norvantis\\helvor5]\r\n"
            << values;
    }
    void HostInstalled() { Registry("\"path\"=\"" + prefix_ + "/h5/\"\r\n"); }

    std::string prefix_;
};

// Each case ends with one Warning and no open window. The Regkey line names the edition from the
// invocation, or HELVOR5 when the invocation is empty. The third path is /h5/, not the prefix's
// folder.
TEST_F(StartupTest, MissingInstallationEndsWithTheWarning) {
    const struct {
        const char* registry;
        const char* invocation;
        const char* text;
    } cases[] = {
        {nullptr, "HELVOR5|1|x|157", "Installation failed\r\nRegkey:HELVOR5\r\nPath:"},
        {"\"importdir\"=\"/tmp\"\r\n", "", "Installation failed\r\nRegkey:HELVOR5\r\nPath:"},
        {"\"path\"=\"/h5/\"\r\n", "HELVOR5 PRO|1|x|157",
         "Installation failed\r\nRegkey:HELVOR5 PRO\r\nPath:"},
    };
    for (const auto& c : cases) {
        // WizardTest::SetUp rewrites registry.reg, so Registry has to follow it.
        SetUp();
        if (c.registry) Registry(c.registry);
        RunMainProcedure(c.invocation);
        ASSERT_EQ(tk.Messages().size(), 1u);
        EXPECT_EQ(tk.Messages()[0].title, "Warning");
        EXPECT_EQ(tk.Messages()[0].text, c.text);
        EXPECT_FALSE(tk.WindowOpen());
        TearDown();
    }
}

TEST_F(StartupTest, InvocationWithoutDeviceIsIllegal) {
    HostInstalled();
    // Empty, blank, all-empty fields, and a last field that is not a number: each still opens the
    // window under the plain title, shows one Info message and enters no page.
    for (const char* invocation : {"", "   ", "||||", "HELVOR5|42|x|abc"}) {
        SetUp();
        // SetUp has just rewritten registry.reg with the import folder, so the host path must be
        // written again.
        HostInstalled();
        RunMainProcedure(JoinArguments({invocation}));  // as the shell hands it over
        EXPECT_TRUE(tk.WindowOpen()) << invocation;
        EXPECT_EQ(tk.WindowTitle(), "Data Import Assistant");
        ASSERT_EQ(tk.Messages().size(), 1u);
        EXPECT_EQ(tk.Messages()[0].title, "Info");
        EXPECT_EQ(tk.Messages()[0].text, "Illegal Program Call");
        EXPECT_EQ(Page(), "");
        TearDown();
    }
}

// For device 4711 the title carries empty parentheses, and the second field (7) becomes the file
// number.
TEST_F(StartupTest, DeviceOutsideTheCatalogueStillOpensTheWizard) {
    HostInstalled();
    RunMainProcedure("helvor5|7|x|4711");
    EXPECT_EQ(tk.WindowTitle(), "Data Import Assistant ()");
    EXPECT_EQ(Page(), "INSTRUCTIONS");
    EXPECT_EQ(Program().navigationLimit, 1);
    EXPECT_EQ(Program().fileNumber, 7);
    EXPECT_TRUE(tk.Messages().empty());
}

// The language file named in language.ini selects German. The sixth field is the file path, which
// device 1000 shows on its SELECTFILE page.
TEST_F(StartupTest, HostLanguageAndFilePath) {
    HostInstalled();
    std::ofstream(prefix_ + "/h5/lang/language.ini")
        << "[Setup]\r\nlanguagefile=lang\\H4LNG_D.LNG\r\n";
    RunMainProcedure("HELVOR5|42|x|1000||/data/H1.HXF");
    EXPECT_EQ(TextLanguage(), kLanguageGerman);
    EXPECT_EQ(tk.WindowTitle(), GetTextIn(kLanguageGerman, 1) + " (nuvaro Vessilo (File Import))");
    EXPECT_EQ(tk.Text(kHeaderTitle), GetTextIn(kLanguageGerman, 1));
    EXPECT_EQ(Page(), "SELECTFILE");
    EXPECT_EQ(tk.Text(kFilePathText), "/data/H1.HXF");
    EXPECT_TRUE(Shown(kNextButton));
}

TEST_F(StartupTest, RestrictedWizardAndTheCloseEvent) {
    HostInstalled();
    // With the hook removed and a close already queued, the loop ends at its first wait. -999
    // gives navigation limit 0 and the SELECTMETER page.
    tk.beforeWait = nullptr;
    tk.RequestClose();
    RunMainProcedure("HELVOR5|1|x|-999");
    EXPECT_EQ(Program().navigationLimit, 0);
    EXPECT_EQ(Page(), "SELECTMETER");
    EXPECT_EQ(Program().busy, 0);
}

}  // namespace
}  // namespace vessilo
