#pragma once
// A wizard on the headless toolkit, with the program state reset and a fake importer.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/catalogue/device_catalogue.h"
#include "core/catalogue/text_catalogue.h"
#include "core/frame/connection_instructions.h"
#include "core/frame/program_state.h"
#include "core/frame/transfer_run.h"
#include "core/text/list_ops.h"
#include "ui/headless/headless_toolkit.h"
#include "ui/wizard/wizard.h"
#include "ui/wizard/wizard_controls.h"

namespace vessilo {

class WizardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tk = HeadlessToolkit();
        attempts = 0;
        Program() = ProgramState{};
        ResetWizard();
        InstallToolkit(&tk);
        Wizard().frame.tick = [this] { return tk.Clock(); };
        BuildCatalogue();
        // Per process: ctest runs the tests of this program side by side.
        const std::string own = ::testing::TempDir() + "wizard_test_" + std::to_string(getpid());
        Program().settingsPath = own + ".ini";
        // An empty installation of our own: nothing of the machine's is read or written.
        prefix = own + "_prefix";
        mkdir(prefix.c_str(), 0700);
        std::remove((prefix + "/registry.reg").c_str());
        setenv("VESSILO_PREFIX", prefix.c_str(), 1);
        std::remove(Program().settingsPath.c_str());
        // A transfer reaches its completion page only when the host gets its file.
        mkdir((prefix + "/import").c_str(), 0700);
        ImportFolder(prefix + "/import");
    }
    void TearDown() override {
        InstallToolkit(nullptr);
        std::remove(Program().settingsPath.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(prefix, ignored);
        unsetenv("VESSILO_PREFIX");
    }

    // What the frame does before its event loop.
    void Open(int device, int language = kLanguageEnglish) {
        ProgramState& program = Program();
        program.deviceNumber = device;
        TextLanguage() = language;
        program.navigationLimit = device == -999 ? 0 : 1;
        BuildWizard();
        FillSourceTypes();
        FillDeviceList(control::kDeviceList, "");
        tk.SetText(control::kInstructionsText, ConnectionInstructions(device, 0));
        GotoPage(+1, "");
        program.busy = 0;
    }

    // The host installation's import folder, named for edition HELVOR5 and file number 42.
    void ImportFolder(const std::string& folder) {
        std::ofstream(prefix + "/registry.reg")
            << "Windows Registry Editor Version 5.00\r\n\r\n"
            << "[HKEY_CURRENT_USER\\software\\norvantis\\HELVOR5]\r\n"
            << "\"importdir\"=\"" << folder << "\"\r\n";
        Program().editionKey = "HELVOR5";
        Program().fileNumber = 42;
    }

    // Every attempt answers `answer`; the attempts are counted.
    void Answer(const std::string& answer) {
        Wizard().importer = [this, answer](ImportSession&, int) {
            ++attempts;
            return answer;
        };
    }

    // A successful importer answer with the given USERS value.
    static std::string OkAnswer(const std::string& users = "") {
        std::string answer = HeaderTemplate();
        FillPlaceholder(answer, "[METERNAME]", "nuvaro Vessilo");
        FillPlaceholder(answer, "[METERTYPE]", "157");
        FillPlaceholder(answer, "[RECORDS]", "2");
        FillPlaceholder(answer, "[COM]", "SOURCE=E:\\H.HXF");
        if (!users.empty()) FillPlaceholder(answer, "[USERS]", users);
        return answer + "\rNO|DATE\r000|01022012\r001|01022012\r";
    }

    // Dispatches until the script is played out.
    void Pump() {
        for (int i = 0; i < 50 && tk.Queued() > 0; ++i) DispatchEvent();
        DispatchEvent();
    }
    void Click(int id) {
        tk.Click(id);
        Pump();
    }

    const std::string& Page() const { return Wizard().currentPage; }
    bool Shown(int id) const { return tk.Shown(id); }

    // The buttons a user sees, in control order.
    std::vector<int> Buttons() const {
        std::vector<int> shown;
        for (int id : {control::kNextButton, control::kBackButton, control::kCancelButton,
                       control::kOkButton, control::kFinishButton, control::kExitButton,
                       control::kSettingsButton})
            if (tk.Shown(id)) shown.push_back(id);
        return shown;
    }

    // Colour of a page background pixel, for telling the drawn icons apart.
    Rgb Pixel(int panel, int x, int y) const {
        const Image& image = Wizard().pageBackground.at(panel);
        const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    }

    HeadlessToolkit tk;
    int attempts = 0;
    std::string prefix;
};

}  // namespace vessilo
