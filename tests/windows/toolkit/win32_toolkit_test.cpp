// The Win32 toolkit in a real window under Wine, looked at through the system's own view of
// it: what the wizard's look relies on (stay on top, client size, Arial in the asked size,
// positions) and WIC's decoding giving the same pixels as libpng does on Linux.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/win32/win32_toolkit.h"

namespace vessilo {
namespace {

// 2 x 2 RGBA: red, green / blue, white at half opacity.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x0c, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49, 0x49, 0x09, 0x78,
    0x28, 0xa0, 0xdb, 0x77, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60,
    0x82};

const wchar_t kTitle[] = L"Win32 toolkit probe";

class Win32ToolkitWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(toolkit_.OpenWindow("Win32 toolkit probe", 500, 360));
        toolkit_.WaitEvent(20);
        window_ = FindWindowW(nullptr, kTitle);
        ASSERT_NE(window_, nullptr);
    }

    // The child window showing `text`, searched through the panels.
    HWND ChildWithText(const std::wstring& text) const {
        struct Search {
            const std::wstring* text;
            HWND found;
        } search{&text, nullptr};
        EnumChildWindows(
            window_,
            [](HWND child, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                wchar_t caption[128] = {};
                GetWindowTextW(child, caption, 128);
                if (*s->text == caption) {
                    s->found = child;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // Top-left corner of `child` in the client area of the window.
    POINT ClientPosition(HWND child) const {
        RECT area{};
        GetWindowRect(child, &area);
        POINT corner{area.left, area.top};
        ScreenToClient(window_, &corner);
        return corner;
    }

    Win32Toolkit toolkit_;
    HWND window_ = nullptr;
};

TEST_F(Win32ToolkitWindow, WindowHasTheAskedClientSizeAndStaysOnTop) {
    RECT client{};
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right - client.left, 500);
    EXPECT_EQ(client.bottom - client.top, 360);
    toolkit_.KeepOnTop();
    EXPECT_NE(GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // No close box: the wizard's own buttons are the way out.
    const UINT close = GetMenuState(GetSystemMenu(window_, FALSE), SC_CLOSE, MF_BYCOMMAND);
    EXPECT_NE(close & MF_GRAYED, 0u);
}

TEST_F(Win32ToolkitWindow, ControlsSitWhereAskedInArialOfTheAskedSize) {
    toolkit_.Create(1, ControlKind::Panel, 0, {140, 10, 340, 240}, "");
    toolkit_.Create(2, ControlKind::StaticText, 1, {12, 20, 200, 16}, "Probe heading");
    toolkit_.SetFont(2, FontSpec{12, true});
    toolkit_.Create(3, ControlKind::StaticText, 0, {8, 300, 120, 14}, "Probe note");
    toolkit_.WaitEvent(20);

    struct Case {
        const wchar_t* text;
        POINT position;
        int points;
        bool bold;
    };
    for (const Case& c : {Case{L"Probe heading", {152, 30}, 12, true},
                          Case{L"Probe note", {8, 300}, 8, false}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.position.y));
        HWND control = ChildWithText(c.text);
        ASSERT_NE(control, nullptr);
        const POINT at = ClientPosition(control);
        EXPECT_EQ(at.x, c.position.x);
        EXPECT_EQ(at.y, c.position.y);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW face{};
        ASSERT_NE(GetObjectW(font, sizeof face, &face), 0);
        EXPECT_STREQ(face.lfFaceName, L"Arial");
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(face.lfHeight, -MulDiv(c.points, GetDeviceCaps(screen, LOGPIXELSY), 72));
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(face.lfWeight >= FW_BOLD, c.bold);
    }
}

TEST_F(Win32ToolkitWindow, PicturesDecodeToStraightRgbaAsOnLinux) {
    const Image image = toolkit_.DecodePng(kPng, sizeof kPng);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255,
                                           0, 0, 255, 255, 255, 255, 255, 128};
    EXPECT_EQ(image.rgba, expected);
    EXPECT_TRUE(toolkit_.DecodePng(kPng, 20).Empty());  // cut short
    EXPECT_TRUE(toolkit_.DecodePng(nullptr, 0).Empty());
}

}  // namespace
}  // namespace vessilo
