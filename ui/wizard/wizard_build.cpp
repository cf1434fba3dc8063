// Building the wizard window and showing its pages.

#include "core/catalogue/text_catalogue.h"
#include "core/text/text_ops.h"
#include "ui/wizard/artwork.h"
#include "ui/wizard/wizard.h"
#include "ui/wizard/wizard_controls.h"

namespace vessilo {

namespace {

using namespace control;

// Every page panel sits at (145, 40) with size 485x240, right of the side image (x 5 to 140) and
// above the button row at y 285; ShowPage moves each shown page back to this rectangle.
constexpr int kPageX = 145, kPageY = 40, kPageWidth = 485, kPageHeight = 240;
constexpr FontSpec kTitleFont{12, true};
constexpr FontSpec kVersionFont{8, false};
constexpr FontSpec kHintFont{8, true};

// Parent 0 is the window itself, as used for the controls outside the pages; any other parent is a
// page panel.
void Text(int id, int parent, Rect rect, const std::string& text) {
    Tk().Create(id, ControlKind::StaticText, parent, rect, text);
}

void Title(int panel, int width, const std::string& text) {
    // A page's title is control panel + kTitleOffset, so each page can have at most one title; the
    // width varies per page (285 on the complete page, 385 on the error page).
    Text(panel + kTitleOffset, panel, {10, 5, width, 20}, text);
    Tk().SetFont(panel + kTitleOffset, kTitleFont);
}

// A page: its panel, then the background picture it is drawn on.
void Page(int panel) {
    Tk().Create(panel, ControlKind::Panel, 0, {kPageX, kPageY, kPageWidth, kPageHeight}, "");
    // The background picture is created right after its panel, so it exists before the page's
    // other controls are added on top of it.
    Tk().Create(panel + kBackgroundOffset, ControlKind::Picture, panel,
                {0, 0, kPageWidth, kPageHeight}, "");
}

void WhiteBackground(int id) {
    Tk().SetColours(id, Rgb{0, 0, 0}, kWhite, false);
}

void Button(int id, int parent, Rect rect, const std::string& text) {
    Tk().Create(id, ControlKind::PushButton, parent, rect, text);
}

// The controls outside the pages: the buttons below them, the side picture, the header.
void CreateFrameControls() {
    Toolkit& tk = Tk();
    // Cancel, Next, Ok and Finish share the rectangle at (530, 285) and overlap, so which one the
    // user sees depends only on the visibility set for them; BuildWizard starts with Finish
    // hidden.
    Button(kCancelButton, 0, {530, 285, 100, 30}, GetText(22));
    Button(kExitButton, 0, {145, 285, 100, 30}, GetText(25));
    Button(kNextButton, 0, {530, 285, 100, 30}, GetText(20));
    Button(kBackButton, 0, {415, 285, 100, 30}, GetText(21));
    Button(kOkButton, 0, {530, 285, 100, 30}, GetText(23));
    Button(kFinishButton, 0, {530, 285, 100, 30}, GetText(24));
    Button(kSettingsButton, 0, {250, 285, 100, 30}, GetText(30));
    tk.Create(kSideImage, ControlKind::Picture, 0, {5, 40, 135, 240}, "");
    Text(kHeaderTitle, 0, {145, 5, 475, 25}, GetText(1));
    Text(kVersionLabel, 0, {5, 280, 130, 15}, "");
}

// Each page's controls, created after its panel and background picture.
void FillSelectMeterPage() {
    Title(kPageSelectMeter, 465, GetText(1027));
    Text(kSourceTypeLabel, kPageSelectMeter, {10, 40, 255, 15}, GetText(1024));
    Tk().Create(kSourceTypeList, ControlKind::DropDown, kPageSelectMeter, {10, 55, 465, 20}, "");
    Text(kDeviceLabel, kPageSelectMeter, {10, 85, 205, 15}, GetText(1025));
    Tk().Create(kDeviceList, ControlKind::ListBox, kPageSelectMeter, {10, 100, 465, 130}, "");
}

void FillInstructionsPage() {
    Title(kPageInstructions, 465, GetText(1028));
    Text(kInstructionsText, kPageInstructions, {10, 60, 450, 120}, "");
    Text(kReadyHint, kPageInstructions, {10, 200, 465, 15}, GetText(108));
}

void FillDoImportPage() {
    Toolkit& tk = Tk();
    tk.Create(kPcCablePicture, ControlKind::Picture, kPageDoImport, {35, 30, 360, 52}, "");
    tk.Create(kDevicePicture, ControlKind::Picture, kPageDoImport, {390, 30, 100, 100}, "");
    tk.Create(kProgressBar, ControlKind::ProgressBar, kPageDoImport, {100, 120, 285, 20}, "");
    // The range is set to 100 once here; the transfer reports progress to this bar through
    // WizardFrame.
    tk.SetProgressRange(kProgressBar, 100);
    Text(kStatusText, kPageDoImport, {100, 150, 285, 20}, GetText(1010));
}

void FillSelectFilePage() {
    Title(kPageSelectFile, 465, GetText(1026));
    Text(kFilePrompt, kPageSelectFile, {10, 45, 455, 35}, "");
    Tk().Create(kFileFrame, ControlKind::Frame, kPageSelectFile, {10, 85, 465, 100}, "");
    Text(kFilePathText, kPageSelectFile, {15, 95, 430, 25}, "");
    Button(kSelectFileButton, kPageSelectFile, {395, 140, 70, 25}, GetText(27));
}

void FillSelectUserPage() {
    Title(kPageSelectUser, 465, GetText(1057));
    Text(kUserLabel, kPageSelectUser, {10, 30, 455, 35}, GetText(1056));
    Tk().Create(kUserList, ControlKind::CheckList, kPageSelectUser, {10, 65, 355, 160}, "");
    Button(kCheckAllButton, kPageSelectUser, {375, 65, 100, 25}, GetText(31));
    Button(kUncheckAllButton, kPageSelectUser, {375, 100, 100, 25}, GetText(32));
}

void FillCompletePage() {
    Title(kPageComplete, 285, GetText(1034));
    Tk().Create(kSummaryList, ControlKind::ReportList, kPageComplete, {10, 50, 355, 180}, "");
    // Only column 0 is made here; FillSummaryList inserts column 1 when it fills the rows.
    Tk().InsertColumn(kSummaryList, 0, "", 190);
}

void FillErrorPage() {
    Tk().Create(kErrorPicture, ControlKind::Picture, kPageError, {5, 40, 48, 48}, "");
    Title(kPageError, 385, GetText(2001));
    Text(kErrorText, kPageError, {60, 50, 400, 185}, "");
}

// The pages in the order they are created; ShowPage finds them by name.
struct PageName {
    const char* name;
    int panel;
    // Called after Page has made the panel and its background, so the page's controls are children
    // of an existing panel.
    void (*fill)();
};
// BuildWizard creates the pages in this order, and ShowPage and DrawPageBackgrounds walk the same
// table; ACTION, named in kPageSequence, has no entry here, so ShowPage("ACTION") leaves every
// page hidden.
constexpr PageName kPages[] = {
    {"SELECTMETER", kPageSelectMeter, FillSelectMeterPage},
    {"INSTRUCTIONS", kPageInstructions, FillInstructionsPage},
    {"DOIMPORT", kPageDoImport, FillDoImportPage},
    {"SELECTFILE", kPageSelectFile, FillSelectFilePage},
    {"SELECTUSER", kPageSelectUser, FillSelectUserPage},
    {"COMPLETE", kPageComplete, FillCompletePage},
    {"ERROR", kPageError, FillErrorPage},
};

void StyleTexts() {
    Toolkit& tk = Tk();
    tk.SetFont(kHeaderTitle, kTitleFont);
    tk.SetFont(kVersionLabel, kVersionFont);
    tk.SetFont(kReadyHint, kHintFont);
    tk.SetColours(kHeaderTitle, kBlue, Rgb{}, true);
    tk.SetColours(kVersionLabel, Rgb{0, 0, 0}, Rgb{}, true);
    tk.SetAlign(kHeaderTitle, TextAlign::Right);
    tk.SetAlign(kVersionLabel, TextAlign::Center);
    tk.SetAlign(kReadyHint, TextAlign::Right);
    tk.SetAlign(kStatusText, TextAlign::CenterBoth);
    // The DOIMPORT page gets no title from FillDoImportPage, so its title number is skipped.
    for (const PageName& page : kPages) {
        if (page.panel != kPageDoImport) WhiteBackground(page.panel + kTitleOffset);
    }
    for (int id : {kInstructionsText, kReadyHint, kStatusText, kFilePrompt, kFilePathText,
                   kUserLabel, kErrorText, kProgressBar})
        WhiteBackground(id);
    tk.SetColours(kSourceTypeLabel, kBlue, kWhite, false);
    tk.SetColours(kDeviceLabel, kBlue, kWhite, false);
}

// Page backgrounds: white, with a blue one-pixel frame. The wizard keeps each one to draw on.
void DrawPageBackgrounds() {
    for (const PageName& page : kPages) {
        Image background = BlankImage(kPageWidth, kPageHeight, page.name);
        FillRect(background, 0, 0, kPageWidth, kPageHeight, kWhite);
        // The blue frame starts one pixel in from the corner and is two pixels smaller than the
        // page in each direction.
        OutlineRect(background, 1, 1, 483, 238, kBlue);
        const int picture = page.panel + kBackgroundOffset;
        Tk().SetEnabled(picture, false);
        Tk().SetPicture(picture, background);
        // The image is stored only after SetPicture has received it, because the move leaves the
        // local variable empty; it is kept by panel number for later drawing on the page.
        Wizard().pageBackground[page.panel] = std::move(background);
    }
}

void LoadPictures() {
    Toolkit& tk = Tk();
    tk.SetPicture(kSideImage, LoadArtwork(Artwork::SideImage));
    tk.SetPicture(kPcCablePicture, LoadArtwork(Artwork::PcCable));
    tk.SetPicture(kDevicePicture, LoadArtwork(Artwork::DeviceGroup));
    tk.SetPicture(kErrorPicture, LoadArtwork(Artwork::ErrorPicture));
    // The device pictures are registered last, after the fixed artwork has been set on its four
    // picture controls.
    RegisterDevicePictures();
}

}  // namespace

WizardState& Wizard() {
    // A function-local static: one wizard state for the whole program, made on the first call.
    static WizardState state;
    return state;
}

void ResetWizard() {
    // Assigning a fresh WizardState clears the sequence, backgrounds, frame bindings and transfer;
    // the window's controls are not touched here.
    Wizard() = WizardState{};
}

Toolkit& Tk() {
    // CurrentToolkit() is dereferenced without a check, so a toolkit must be current before any
    // wizard function runs.
    return *CurrentToolkit();
}

void BuildWizard() {
    Toolkit& tk = Tk();
    // When the window cannot open, no control is created and pageSequence stays empty.
    if (!tk.OpenWindow(GetText(1), kWizardWidth, kWizardHeight)) return;
    CreateFrameControls();
    for (const PageName& page : kPages) {
        Page(page.panel);
        page.fill();
    }
    // Styling and backgrounds come after every page exists, because they address controls on all
    // pages by number.
    StyleTexts();
    DrawPageBackgrounds();
    LoadPictures();

    // Hidden until the page that needs them is shown.
    for (const PageName& page : kPages) tk.SetVisible(page.panel, false);
    tk.SetVisible(kFinishButton, false);
    tk.SetVisible(kProgressBar, false);
    // pageSequence is set only here, after the window and its controls exist.
    Wizard().pageSequence = kPageSequence;
    tk.KeepOnTop();
}

void ShowPage(const std::string& name) {
    Toolkit& tk = Tk();
    // Every page is hidden first, and page names are unique, so at most one page ends up visible.
    for (const PageName& page : kPages) tk.SetVisible(page.panel, false);
    // Upper makes the match case-insensitive: "complete" shows kPageComplete.
    const std::string wanted = Upper(name);
    for (const PageName& page : kPages) {
        if (wanted == page.name) {
            tk.SetVisible(page.panel, true);
            tk.Move(page.panel, {kPageX, kPageY, kPageWidth, kPageHeight});
        }
    }
}

}  // namespace vessilo
