// The Win32 backend's own insides of its dialogs: the custom-control classes with the template's styles.
// What every backend promises is held in tests/platform/.
#include "platform/win32/win32_api.h"

#include "platform/recording_dialog.h"
#include "platform/test_seam.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Win32DialogTest : public recording::DialogFixture {};

// The template's classes are ours, superclasses that keep the template's BS_ styles, and the standard
// OK and Cancel buttons carry their labels whatever the template's text is.
TEST_F(Win32DialogTest, ControlsAreOfTheTemplatesClassesWithTheirStyles)
{
    struct Expected {
        int id;
        const wchar_t *className;
        LONG type;
        const char *text;
    };
    std::vector<std::string> problems;
    auto check = [&problems](HWND dialog, const Expected &e) {
        HWND control = GetDlgItem(dialog, e.id);
        wchar_t name[32] = {};
        GetClassNameW(control, name, 32);
        if (std::wstring(name) != e.className)
            problems.push_back(std::to_string(e.id) + ": class " + platform::utf8(name));
        if (e.type >= 0 && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) != e.type)
            problems.push_back(std::to_string(e.id) + ": style " + std::to_string(GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK));
        if (e.text && platform::utf8(platform::windowText(control)) != e.text)
            problems.push_back(std::to_string(e.id) + ": text " + platform::utf8(platform::windowText(control)));
    };
    std::wstring dialogClass;
    run("FIREARMFEATURES", [&](seam::DialogDriver &d) {
        HWND dialog = platform::hwnd(d.dialog);
        wchar_t name[32] = {};
        GetClassNameW(dialog, name, 32);
        dialogClass = name;
        check(dialog, {101, L"BorCheck", BS_AUTOCHECKBOX, "Aufsatz"});
        check(dialog, {106, L"BorRadio", BS_AUTORADIOBUTTON, nullptr});
        check(dialog, {IDOK, L"BorBtn", BS_DEFPUSHBUTTON, "OK"});
        check(dialog, {111, L"Edit", -1, nullptr});
        d.click(IDOK);
    });
    run("ENDE", [&](seam::DialogDriver &d) {
        HWND dialog = platform::hwnd(d.dialog);
        check(dialog, {IDOK, L"BorBtn", -1, "OK"});
        check(dialog, {IDCANCEL, L"BorBtn", -1, "Abbrechen"});
        check(dialog, {IDC_EXIT_FRAME, L"BorShade", -1, nullptr});
        d.pressEscape();
    });
    EXPECT_EQ(dialogClass, L"bordlg");
    EXPECT_EQ(problems, std::vector<std::string>{});

    WNDCLASSEXW dialogInfo{};
    dialogInfo.cbSize = sizeof dialogInfo;
    ASSERT_TRUE(GetClassInfoExW(platform::instance(), L"bordlg", &dialogInfo));
    EXPECT_GE(dialogInfo.cbWndExtra, DLGWINDOWEXTRA);
}

// A "BorRadio" or "BorCheck" whose style names no radio or check button is an automatic one all the same.
TEST_F(Win32DialogTest, RadioAndCheckClassesAreAutomaticWhateverTheirStyle)
{
    LONG radioType = -1, checkType = -1;
    run("ENDE", [&](seam::DialogDriver &d) {
        HWND dialog = platform::hwnd(d.dialog);
        HWND radio = CreateWindowExW(0, L"BorRadio", L"r", WS_CHILD | BS_PUSHBUTTON, 0, 0, 10, 10, dialog, nullptr,
                                     platform::instance(), nullptr);
        HWND check = CreateWindowExW(0, L"BorCheck", L"c", WS_CHILD | BS_GROUPBOX, 0, 0, 10, 10, dialog, nullptr,
                                     platform::instance(), nullptr);
        radioType = GetWindowLongW(radio, GWL_STYLE) & BS_TYPEMASK;
        checkType = GetWindowLongW(check, GWL_STYLE) & BS_TYPEMASK;
        DestroyWindow(radio);
        DestroyWindow(check);
        d.pressEscape();
    });
    EXPECT_EQ(radioType, BS_AUTORADIOBUTTON);
    EXPECT_EQ(checkType, BS_AUTOCHECKBOX);
}

// Texts and "BorShade" frames and lines answer WM_GETDLGCODE as static controls do, so the dialog
// manager never gives them the focus; the program's buttons take the plain arrow keys from it (and
// move them by the shared rules), and leave it Tab and the arrows with Shift held.
TEST_F(Win32DialogTest, TextsAndFramesAreStaticControlsAndButtonsTakeThePlainArrowKeys)
{
    std::vector<std::string> problems;
    run("AMMOFEED", [&](seam::DialogDriver &d) {
        HWND dialog = platform::hwnd(d.dialog);
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32] = {};
            GetClassNameW(child, name, 32);
            const std::string className = platform::utf8(name);
            auto code = [child](UINT message, WPARAM key) {
                MSG press{child, message, key, 1, 0, {0, 0}};
                return SendMessageW(child, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&press));
            };
            const LRESULT down = code(WM_KEYDOWN, VK_DOWN), tab = code(WM_KEYDOWN, VK_TAB);
            const std::string where = className + " " + std::to_string(static_cast<short>(GetDlgCtrlID(child)));
            if (className == "BorStatic" || className == "BorShade") {
                if (down != DLGC_STATIC || tab != DLGC_STATIC)
                    problems.push_back(where + ": " + std::to_string(down) + ", " + std::to_string(tab));
            } else if (className.rfind("Bor", 0) == 0) {
                if (!(down & DLGC_WANTARROWS) || (tab & DLGC_WANTARROWS) || !(down & DLGC_BUTTON))
                    problems.push_back(where + ": " + std::to_string(down) + ", " + std::to_string(tab));
                BYTE keys[256];
                GetKeyboardState(keys);
                const BYTE shift = keys[VK_SHIFT];
                keys[VK_SHIFT] = 0x80;
                SetKeyboardState(keys);
                if (code(WM_KEYDOWN, VK_DOWN) & DLGC_WANTARROWS)
                    problems.push_back(where + ": takes Shift+Down");
                keys[VK_SHIFT] = shift;
                SetKeyboardState(keys);
            }
        }
        d.pressEscape();
    });
    EXPECT_EQ(problems, std::vector<std::string>{});
}

} // namespace
