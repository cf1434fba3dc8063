/*
 * Tests ReadRegistryText against values written with the raw Win32 API into a scratch key.
 * RegistryKey creates the key when constructed and deletes it in its destructor, so each test
 * starts and ends without it; the view flag passed in is used for both creation and deletion. The
 * cases cover value types, text conversion, matching of key and value names, long values and the
 * 32-bit view of the machine key.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace vessilo {
namespace {

// A key of its own below HKEY_CURRENT_USER (or the machine), removed afterwards.
class RegistryKey {
  public:
    // view is OR'd into the access mask so the key lands in the requested registry view; 0 keeps
    // the default view.
    RegistryKey(HKEY root, const std::wstring& path, REGSAM view = 0) : root_(root), path_(path) {
        EXPECT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr,
                                  &key_, nullptr),
                  ERROR_SUCCESS);
        view_ = view;
    }
    ~RegistryKey() {
        RegCloseKey(key_);
        // The handle is closed first, then the key is deleted in the same view it was created in.
        RegDeleteKeyExW(root_, path_.c_str(), view_, 0);
    }
    void Set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }
    // The size is in bytes: "abc" is 8 bytes with its NUL and 6 without, which stores a string
    // with no terminator.
    void SetText(const wchar_t* name, DWORD type, const std::wstring& text, bool withNul = true) {
        Set(name, type, text.c_str(),
            static_cast<DWORD>((text.size() + (withNul ? 1 : 0)) * sizeof(wchar_t)));
    }

  private:
    HKEY root_;
    std::wstring path_;
    REGSAM view_ = 0;
    HKEY key_ = nullptr;
};

const std::wstring kKey = L"Software\\vessilo-tests\\helvor5";
const std::string kAnsiKey = "Software\\vessilo-tests\\helvor5";

TEST(Win32Registry, ValuesReadAsTheyAreStored) {
    RegistryKey key(HKEY_CURRENT_USER, kKey);
    key.SetText(L"path", REG_SZ, L"C:\\Programme\\Helvor5\\");
    key.SetText(L"importdir", REG_EXPAND_SZ, L"%USERPROFILE%\\Import\\");
    key.SetText(L"noend", REG_SZ, L"abc", false);
    key.SetText(L"accents", REG_SZ, L"\u00C4rzte \u20AC \u0416");
    // An empty name sets the key's default value.
    key.SetText(L"", REG_SZ, L"the default");
    const DWORD number = 42, big = 0xFFFFFFFF;
    key.Set(L"number", REG_DWORD, &number, sizeof number);
    key.Set(L"big", REG_DWORD, &big, sizeof big);
    const BYTE bytes[] = {0x01, 0xAB, 0x00, 0xFF};
    key.Set(L"binary", REG_BINARY, bytes, sizeof bytes);
    // A binary value of zero length, stored with no data.
    key.Set(L"emptybinary", REG_BINARY, nullptr, 0);
    const wchar_t multi[] = L"a\0b\0";
    key.Set(L"multi", REG_MULTI_SZ, multi, sizeof multi);
    const unsigned long long quad = 7;
    key.Set(L"quad", REG_QWORD, &quad, sizeof quad);

    struct Case {
        const char* name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"path", "C:\\Programme\\Helvor5\\"},
        {"IMPORTDIR", "%USERPROFILE%\\Import\\"},  // names ignore case; nothing expanded
        {"noend", "abc"},
        {"accents", "\xC4rzte \x80 ?"},  // Windows-1252, '?' where it has no character
        {"", "the default"},
        {"number", "42"},
        {"big", "4294967295"},
        {"binary", "01AB00FF"},
        {"emptybinary", ""},
        {"multi", ""},  // types the program does not read give ""
        {"quad", ""},
        {"missing", ""},
    };
    for (const Case& c : cases) {
        // Every read goes through the ANSI key path and returns text: DWORDs in decimal and binary
        // data as upper-case hex pairs.
        EXPECT_EQ(ReadRegistryText(RegistryRoot::CurrentUser, kAnsiKey, c.name), c.expected)
            << c.name;
    }
    // Key names ignore case and doubled or trailing separators.
    EXPECT_EQ(
        ReadRegistryText(RegistryRoot::CurrentUser, "software\\\\VESSILO-TESTS\\helvor5\\", "path"),
        "C:\\Programme\\Helvor5\\");
    // The same path does not exist below the machine root, so the read gives "".
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, kAnsiKey, "path"), "");
    // A key name that merely starts with the real one does not match.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::CurrentUser, kAnsiKey + " pro", "path"), "");
}

TEST(Win32Registry, LongValueIsReadWhole) {
    RegistryKey key(HKEY_CURRENT_USER, kKey);
    const std::wstring text(5000, L'x');
    key.SetText(L"long", REG_SZ, text);
    // The 5000 characters are stored as 10002 bytes including the NUL, and the whole text must
    // come back.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::CurrentUser, kAnsiKey, "long"),
              std::string(5000, 'x'));
}

TEST(Win32Registry, KeysOfA32BitHostAreFound) {
    // A 32-bit installer writes below the machine's 32-bit view; this program is 64-bit.
    RegistryKey key(HKEY_LOCAL_MACHINE, L"Software\\vessilo-tests-32\\helvor4", KEY_WOW64_32KEY);
    key.SetText(L"LanguageDLL", REG_SZ, L"H4LNG_D.LNG");
    // The lowercase path differs from the created one only in case, and it must still be found
    // under LocalMachine, with the 32-bit view searched as well.
    EXPECT_EQ(ReadRegistryText(RegistryRoot::LocalMachine, "software\\vessilo-tests-32\\helvor4",
                               "LanguageDLL"),
              "H4LNG_D.LNG");
}

}  // namespace
}  // namespace vessilo
