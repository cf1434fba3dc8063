// Building the wizard window and showing its pages.

#include "core/catalogue/text_catalogue.h"
#include "core/text/text_ops.h"
#include "ui/wizard/artwork.h"
#include "ui/wizard/wizard.h"
#include "ui/wizard/wizard_controls.h"

namespace vessilo {

namespace {

using namespace control;

constexpr int kPageX = 145, kPageY = 40, kPageWidth = 485, kPageHeight = 240;
constexpr FontSpec kTitleFont{12, true};
constexpr FontSpec kVersionFont{8, false};
constexpr FontSpec kHintFont{8, true};

struct PageName {
    const char* name;
    int panel;
};
constexpr PageName kPages[] = {
    {"SELECTMETER", kPageSelectMeter},
    {"INSTRUCTIONS", kPageInstructions},
    {"DOIMPORT", kPageDoImport},
    {"SELECTFILE", kPageSelectFile},
    {"SELECTUSER", kPageSelectUser},
    {"COMPLETE", kPageComplete},
    {"ERROR", kPageError},
};

void Text(int id, int parent, Rect rect, const std::string& text) {
    Tk().Create(id, ControlKind::StaticText, parent, rect, text);
}

void Title(int panel, int width, const std::string& text) {
    Text(panel + kTitleOffset, panel, {10, 5, width, 20}, text);
    Tk().SetFont(panel + kTitleOffset, kTitleFont);
}

// A page: its panel, then the background picture it is drawn on.
void Page(int panel) {
    Tk().Create(panel, ControlKind::Panel, 0, {kPageX, kPageY, kPageWidth, kPageHeight}, "");
    Tk().Create(panel + kBackgroundOffset, ControlKind::Picture, panel,
                {0, 0, kPageWidth, kPageHeight}, "");
}

void WhiteBackground(int id) {
    Tk().SetColours(id, Rgb{0, 0, 0}, kWhite, false);
}

}  // namespace

WizardState& Wizard() {
    static WizardState state;
    return state;
}

void ResetWizard() {
    Wizard() = WizardState{};
}

Toolkit& Tk() {
    return *CurrentToolkit();
}

void BuildWizard() {
    Toolkit& tk = Tk();
    if (!tk.OpenWindow(GetText(1), kWizardWidth, kWizardHeight)) return;

    tk.Create(kCancelButton, ControlKind::PushButton, 0, {530, 285, 100, 30}, GetText(22));
    tk.Create(kExitButton, ControlKind::PushButton, 0, {145, 285, 100, 30}, GetText(25));
    tk.Create(kNextButton, ControlKind::PushButton, 0, {530, 285, 100, 30}, GetText(20));
    tk.Create(kBackButton, ControlKind::PushButton, 0, {415, 285, 100, 30}, GetText(21));
    tk.Create(kOkButton, ControlKind::PushButton, 0, {530, 285, 100, 30}, GetText(23));
    tk.Create(kFinishButton, ControlKind::PushButton, 0, {530, 285, 100, 30}, GetText(24));
    tk.Create(kSettingsButton, ControlKind::PushButton, 0, {250, 285, 100, 30}, GetText(30));
    tk.Create(kSideImage, ControlKind::Picture, 0, {5, 40, 135, 240}, "");
    Text(kHeaderTitle, 0, {145, 5, 475, 25}, GetText(1));
    Text(kVersionLabel, 0, {5, 280, 130, 15}, "");

    Page(kPageSelectMeter);
    Title(kPageSelectMeter, 465, GetText(1027));
    Text(kSourceTypeLabel, kPageSelectMeter, {10, 40, 255, 15}, GetText(1024));
    tk.Create(kSourceTypeList, ControlKind::DropDown, kPageSelectMeter, {10, 55, 465, 20}, "");
    Text(kDeviceLabel, kPageSelectMeter, {10, 85, 205, 15}, GetText(1025));
    tk.Create(kDeviceList, ControlKind::ListBox, kPageSelectMeter, {10, 100, 465, 130}, "");

    Page(kPageInstructions);
    Title(kPageInstructions, 465, GetText(1028));
    Text(kInstructionsText, kPageInstructions, {10, 60, 450, 120}, "");
    Text(kReadyHint, kPageInstructions, {10, 200, 465, 15}, GetText(108));

    Page(kPageDoImport);
    tk.Create(kPcCablePicture, ControlKind::Picture, kPageDoImport, {35, 30, 360, 52}, "");
    tk.Create(kDevicePicture, ControlKind::Picture, kPageDoImport, {390, 30, 100, 100}, "");
    tk.Create(kProgressBar, ControlKind::ProgressBar, kPageDoImport, {100, 120, 285, 20}, "");
    tk.SetProgressRange(kProgressBar, 100);
    Text(kStatusText, kPageDoImport, {100, 150, 285, 20}, GetText(1010));

    Page(kPageSelectFile);
    Title(kPageSelectFile, 465, GetText(1026));
    Text(kFilePrompt, kPageSelectFile, {10, 45, 455, 35}, "");
    tk.Create(kFileFrame, ControlKind::Frame, kPageSelectFile, {10, 85, 465, 100}, "");
    Text(kFilePathText, kPageSelectFile, {15, 95, 430, 25}, "");
    tk.Create(kSelectFileButton, ControlKind::PushButton, kPageSelectFile, {395, 140, 70, 25},
              GetText(27));

    Page(kPageSelectUser);
    Title(kPageSelectUser, 465, GetText(1057));
    Text(kUserLabel, kPageSelectUser, {10, 30, 455, 35}, GetText(1056));
    tk.Create(kUserList, ControlKind::CheckList, kPageSelectUser, {10, 65, 355, 160}, "");
    tk.Create(kCheckAllButton, ControlKind::PushButton, kPageSelectUser, {375, 65, 100, 25},
              GetText(31));
    tk.Create(kUncheckAllButton, ControlKind::PushButton, kPageSelectUser, {375, 100, 100, 25},
              GetText(32));

    Page(kPageComplete);
    Title(kPageComplete, 285, GetText(1034));
    tk.Create(kSummaryList, ControlKind::ReportList, kPageComplete, {10, 50, 355, 180}, "");
    tk.InsertColumn(kSummaryList, 0, "", 190);

    Page(kPageError);
    tk.Create(kErrorPicture, ControlKind::Picture, kPageError, {5, 40, 48, 48}, "");
    Title(kPageError, 385, GetText(2001));
    Text(kErrorText, kPageError, {60, 50, 400, 185}, "");

    // Fonts and colours.
    tk.SetFont(kHeaderTitle, kTitleFont);
    tk.SetFont(kVersionLabel, kVersionFont);
    tk.SetFont(kReadyHint, kHintFont);
    tk.SetColours(kHeaderTitle, kBlue, Rgb{}, true);
    tk.SetColours(kVersionLabel, Rgb{0, 0, 0}, Rgb{}, true);
    tk.SetAlign(kHeaderTitle, TextAlign::Right);
    tk.SetAlign(kVersionLabel, TextAlign::Center);
    tk.SetAlign(kReadyHint, TextAlign::Right);
    tk.SetAlign(kStatusText, TextAlign::CenterBoth);
    for (const PageName& page : kPages) {
        if (page.panel != kPageDoImport) WhiteBackground(page.panel + kTitleOffset);
    }
    for (int id : {kInstructionsText, kReadyHint, kStatusText, kFilePrompt, kFilePathText,
                   kUserLabel, kErrorText, kProgressBar})
        WhiteBackground(id);
    tk.SetColours(kSourceTypeLabel, kBlue, kWhite, false);
    tk.SetColours(kDeviceLabel, kBlue, kWhite, false);

    // Page backgrounds: white, with a blue one-pixel frame.
    WizardState& wizard = Wizard();
    for (const PageName& page : kPages) {
        Image background = BlankImage(kPageWidth, kPageHeight, page.name);
        FillRect(background, 0, 0, kPageWidth, kPageHeight, kWhite);
        OutlineRect(background, 1, 1, 483, 238, kBlue);
        const int picture = page.panel + kBackgroundOffset;
        tk.SetEnabled(picture, false);
        tk.SetPicture(picture, background);
        wizard.pageBackground[page.panel] = std::move(background);
    }

    tk.SetPicture(kSideImage, LoadArtwork(Artwork::SideImage));
    tk.SetPicture(kPcCablePicture, LoadArtwork(Artwork::PcCable));
    tk.SetPicture(kDevicePicture, LoadArtwork(Artwork::DeviceGroup));
    tk.SetPicture(kErrorPicture, LoadArtwork(Artwork::ErrorPicture));
    RegisterDevicePictures();

    for (const PageName& page : kPages) tk.SetVisible(page.panel, false);
    tk.SetVisible(kFinishButton, false);
    tk.SetVisible(kProgressBar, false);
    wizard.pageSequence = kPageSequence;
    tk.KeepOnTop();
}

void ShowPage(const std::string& name) {
    Toolkit& tk = Tk();
    for (const PageName& page : kPages) tk.SetVisible(page.panel, false);
    const std::string wanted = Upper(name);
    for (const PageName& page : kPages) {
        if (wanted == page.name) {
            tk.SetVisible(page.panel, true);
            tk.Move(page.panel, {kPageX, kPageY, kPageWidth, kPageHeight});
        }
    }
}

}  // namespace vessilo
