// Event dispatch: the busy flag, re-entrant page changes, the lists and the guarded controls.

#include "tests/ui/wizard_fixture.h"

namespace vessilo {
namespace {

using namespace control;

TEST_F(WizardTest, ControlEventsAreIgnoredWhileBusy) {
    Open(157);
    Program().busy = 1;
    Click(kNextButton);
    EXPECT_EQ(Page(), "INSTRUCTIONS");
    Program().busy = 0;
    Answer(OkAnswer());
    Click(kNextButton);
    EXPECT_EQ(Page(), "COMPLETE");
}

TEST_F(WizardTest, DeviceTypesAndTheirDeviceLists) {
    Open(-999, kLanguageGerman);
    ASSERT_EQ(tk.RowCount(kSourceTypeList), 4);
    const int keys[] = {800, 801, 803, 805};
    const int numbers[] = {-1, 0, 2, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tk.RowText(kSourceTypeList, i), GetTextIn(kLanguageGerman, keys[i]));
        EXPECT_EQ(tk.RowNumber(kSourceTypeList, i), numbers[i]);
    }
    const struct {
        int entry;
        std::vector<int> devices;
    } cases[] = {{1, {148, 157}}, {2, {157}}, {3, {1000}}, {0, {148, 157, 1000}}};
    for (const auto& c : cases) {
        tk.ChooseRow(kSourceTypeList, c.entry, kKindSelectionChange);
        Pump();
        std::vector<int> devices;
        for (int row = 0; row < tk.RowCount(kDeviceList); ++row)
            devices.push_back(tk.RowNumber(kDeviceList, row));
        EXPECT_EQ(devices, c.devices) << c.entry;
        EXPECT_EQ(tk.SelectedIndex(kDeviceList), 0);
    }
    EXPECT_EQ(tk.RowText(kDeviceList, 2),
              "nuvaro Vessilo (File Import) (" + GetTextIn(kLanguageGerman, 805) + ")");
}

TEST_F(WizardTest, SecondClickOnNextDoesNotStartASecondRun) {
    Answer(OkAnswer());
    Open(157);
    // The second click is queued while the import page is being entered.
    tk.Click(kNextButton);
    tk.Click(kNextButton);
    Pump();
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(Page(), "COMPLETE");
    EXPECT_EQ(tk.RowCount(kSummaryList), 4);  // filled once
}

TEST_F(WizardTest, ClicksOnHiddenButtonsDuringARunAreNotActedOn) {
    Open(4711);  // a device whose run tries several ports (the history importers try one)
    std::vector<std::string> pagesSeen;
    Wizard().importer = [&](ImportSession&, int port) {
        ++attempts;
        return port < 3 ? std::string("NOT FOUND") : OkAnswer();
    };
    tk.beforeWait = [&](HeadlessToolkit& t) {
        // A stray Back, OK or list double-click arriving while the run works.
        if (Page() == "DOIMPORT" && attempts == 1) {
            t.Click(kBackButton);
            t.Click(kOkButton);
            t.Push({kEventControl, kDeviceList, kKindDoubleClick});
        }
        if (attempts > 0) pagesSeen.push_back(Page());
    };
    Click(kNextButton);
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(Page(), "COMPLETE");
    ASSERT_FALSE(pagesSeen.empty());
    for (const std::string& page : pagesSeen)
        EXPECT_TRUE(page == "DOIMPORT" || page == "ACTION" || page == "COMPLETE") << page;
}

TEST_F(WizardTest, CloseRequestDuringARunCancelsItAndEndsTheProgram) {
    Open(4711);
    Wizard().importer = [&](ImportSession&, int) {
        if (++attempts == 5) tk.RequestClose();
        return std::string();
    };
    Click(kNextButton);
    EXPECT_EQ(attempts, 5);
    EXPECT_TRUE(Wizard().closeRequested);
    EXPECT_EQ(Page(), "ERROR");
}

TEST_F(WizardTest, FinishAndExitReportTheCloseEvent) {
    Open(157);
    tk.Click(kExitButton);
    EXPECT_EQ(DispatchEvent(), kEventClose);
    tk.Click(kFinishButton);  // hidden here: not acted on
    EXPECT_EQ(DispatchEvent(), kEventControl);
    tk.Push({kEventNone, 0, 0});
    EXPECT_EQ(DispatchEvent(), kEventNone);
}

// Inside running work a wait lasts what it asks for: the dispatch does not hold it for the
// main loop's 10 ms event wait (a meter reading waits in 1 ms steps).
TEST_F(WizardTest, WaitsInsideWorkKeepTheirLength) {
    Open(157);
    for (uint32_t ms : {1u, 5u, 23u}) {
        const uint32_t start = tk.Clock();
        Wizard().frame.WaitDispatching(ms);
        EXPECT_EQ(tk.Clock() - start, ms);
    }
}

TEST_F(WizardTest, RepaintShowsTheDevicePictureAndDropsQueuedClicks) {
    Open(157);
    // The click queued behind the repaint is lost.
    tk.Push({kEventRepaint, 0, 0});
    tk.Click(kNextButton);
    EXPECT_EQ(DispatchEvent(), kEventRepaint);
    EXPECT_EQ(tk.Queued(), 0u);
    EXPECT_EQ(Page(), "INSTRUCTIONS");
    EXPECT_EQ(tk.Find(kSideImage)->picture.name, "side_image+device_157");
    EXPECT_EQ(tk.Find(kDevicePicture)->picture.width, 50);

    Program().deviceNumber = 4711;  // no picture of its own
    RefreshPictures(Page());
    EXPECT_EQ(tk.Find(kSideImage)->picture.name, "side_image");
    EXPECT_EQ(tk.Find(kDevicePicture)->picture.name, "device_group");
    RefreshPictures("SELECTMETER");
    EXPECT_EQ(tk.Find(kSideImage)->picture.name, "side_image");
}

TEST_F(WizardTest, ProgressAndStatusReachOnlyTheBoundControls) {
    Open(157);
    WizardFrame& frame = Wizard().frame;
    frame.Progress(5, 0, 0);  // nothing bound yet
    EXPECT_EQ(tk.ProgressPosition(kProgressBar), 0);
    frame.progressBar = kProgressBar;
    frame.statusLine = kStatusText;
    frame.Progress(0, 70000, 0);
    EXPECT_TRUE(tk.Visible(kProgressBar));
    EXPECT_EQ(tk.ProgressMaximum(kProgressBar), 70000 % 65536);
    frame.Progress(5, 0, 0);
    EXPECT_EQ(tk.ProgressPosition(kProgressBar), 5);
    EXPECT_EQ(tk.ProgressMaximum(kProgressBar), 70000 % 65536);
    frame.Progress(0, 0, 1);
    EXPECT_FALSE(tk.Visible(kProgressBar));
    frame.Status("Searching");
    EXPECT_EQ(tk.Text(kStatusText), "Searching");

    // A control the wizard never creates takes nothing.
    frame.progressBar = 1102;
    frame.statusLine = 1102;
    frame.Progress(1, 2, 0);
    frame.Status("x");
    EXPECT_FALSE(tk.Exists(1102));
    EXPECT_EQ(tk.Text(1102), "");
}

}  // namespace
}  // namespace vessilo
