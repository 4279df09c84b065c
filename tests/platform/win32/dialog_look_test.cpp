// The twenty dialogs compiled into the program as the system's dialog manager shows them: each is
// rendered to build/<dir>/dialogs/<NAME>.png, every text fits its control in the dialog font, every
// control has its role and name in template order, and a dialog without a caption is named by its text.
#include "platform/win32/win32_api.h"

#include "platform/test_seam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

bool cancelOnly(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
        EndDialog(dialog, 0);
        return true;
    }
    return message == WM_INITDIALOG;
}

// The names of the DIALOG resources in the program file, as the resource compiler stored them.
std::vector<std::string> dialogNames()
{
    std::vector<std::string> names;
    EnumResourceNamesW(
        platform::instance(), MAKEINTRESOURCEW(5),
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) -> BOOL {
            if (!IS_INTRESOURCE(name))
                reinterpret_cast<std::vector<std::string> *>(list)->push_back(platform::utf8(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    return names;
}

// Opens the dialog, lets look act on it, and cancels it.
void inspect(const std::string &name, const std::function<void(seam::DialogDriver &)> &look)
{
    seam::reset();
    seam::expectDialog(name, [&](seam::DialogDriver &driver) {
        look(driver);
        driver.pressEscape();
    });
    DialogBox(name.c_str(), nullptr, cancelOnly);
    EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{name});
    EXPECT_TRUE(seam::unexpectedDialogs().empty());
    seam::reset();
}

TEST(Win32DialogLook, TheProgramCarriesTheTwentyTemplates)
{
    const std::vector<std::string> names = dialogNames();
    EXPECT_EQ(names.size(), 20u);
    for (const char *name : {"CALHO", "CALAR", "FIREARMFEATURES", "FINALWEPMODI", "ENDE", "ABOUT"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

TEST(Win32DialogLook, EveryTemplateIsRenderedAndEveryTextFitsItsControl)
{
    const std::filesystem::path folder = std::filesystem::path(VARNHOLT_BINARY_DIR) / "dialogs";
    std::filesystem::create_directories(folder);
    const std::vector<std::string> names = dialogNames();
    ASSERT_FALSE(names.empty());
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const std::filesystem::path image = folder / (name + ".png");
        std::filesystem::remove(image);
        inspect(name, [&](seam::DialogDriver &driver) {
            EXPECT_TRUE(driver.saveImage(image.string()));
            const seam::Rect client = driver.client();
            for (const seam::ControlView &control : driver.controls()) {
                const std::string what = control.role + " \"" + control.name + "\"";
                EXPECT_LE(control.rect.x + control.rect.width, client.width) << what << " reaches past the dialog";
                EXPECT_LE(control.rect.y + control.rect.height, client.height) << what << " reaches past the dialog";
                if (control.textWidth == 0)
                    continue;
                EXPECT_LE(control.textWidth + seam::textMargin(control.rect.width), control.rect.width) << what;
                EXPECT_LE(control.textHeight, control.rect.height) << what;
            }
        });
        EXPECT_GT(std::filesystem::file_size(image), 0u);
    }
}

TEST(Win32DialogLook, DialogFontGivesBaseUnitsCloseToTheClassicOnes)
{
    inspect("FIREARMFEATURES", [](seam::DialogDriver &driver) {
        // The classic system font's are 8 x 16; the layout font is a little larger at 96 dpi.
        EXPECT_GE(driver.baseUnitX(), 8);
        EXPECT_LE(driver.baseUnitX(), 10);
        EXPECT_GE(driver.baseUnitY(), 16);
        EXPECT_LE(driver.baseUnitY(), 20);
    });
}

// Roles and names as a screen reader lists them; every control that can be used is reachable by a click.
TEST(Win32DialogLook, EveryControlHasItsRoleAndName)
{
    for (const std::string &name : dialogNames()) {
        SCOPED_TRACE(name);
        inspect(name, [&](seam::DialogDriver &driver) {
            const std::vector<seam::ControlView> controls = driver.controls();
            ASSERT_FALSE(controls.empty());
            for (const seam::ControlView &control : controls) {
                SCOPED_TRACE(control.id);
                EXPECT_NE(control.role, "client") << "a control of no known kind";
                if (control.role == "push button" || control.role == "check box" || control.role == "radio button" ||
                    control.role == "editable text") {
                    EXPECT_FALSE(control.name.empty());
                    EXPECT_TRUE(control.onTop) << control.name << " lies under another control";
                }
                if (control.role == "push button" && control.id == IDOK) {
                    EXPECT_EQ(control.name, "OK");
                }
                if (control.role == "push button" && control.id == IDCANCEL) {
                    EXPECT_EQ(control.name, "Abbrechen");
                }
                if (control.role == "editable text") {
                    EXPECT_EQ(control.labelledBy, control.name);
                }
            }
        });
    }
}

TEST(Win32DialogLook, TitleIsTheCaptionAndADialogWithoutOneIsNamedByItsFirstText)
{
    for (const std::string &name : dialogNames()) {
        SCOPED_TRACE(name);
        inspect(name, [&](seam::DialogDriver &driver) {
            if (name == "ABOUT") {
                EXPECT_FALSE(driver.hasCaptionBar());
                EXPECT_EQ(driver.caption(), "Varnholt - Drevmark Version 1.02");
            } else {
                EXPECT_TRUE(driver.hasCaptionBar());
                EXPECT_FALSE(driver.caption().empty());
            }
            EXPECT_EQ(driver.accessibleName(), driver.caption());
        });
    }
}

} // namespace
