// The twenty dialogs of the shipped script as the user and a screen reader meet them: each is rendered
// to build/<dir>/dialogs/<NAME>.png, every text fits its control, every control has its role and name,
// and every edit is named by the text left of it.
#include "platform/platform.h"
#include "platform/test_seam.h"
#include "platform/qt/test_seam_qt.h"
#include "rcscript/resource_script.h"
#include "resources/win_styles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Either button ends the dialog with 0, so the Escape that inspect sends closes it whatever the
// template holds. WM_INITDIALOG is answered with true, which by the Windows convention leaves the
// initial focus to the dialog manager; any other message gets false and goes to default handling.
bool cancelOnly(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
        EndDialog(dialog, 0);
        return true;
    }
    return message == WM_INITDIALOG;
}

// A parse failure is recorded with ADD_FAILURE because the fatal ASSERT macros need a function
// returning void. The caller then gets an empty script, static so that the reference stays valid,
// and a loop over its dialogs runs zero times.
const ResourceScript &script()
{
    ParseError error;
    const ResourceScript *resources = programResources(&error);
    if (!resources) {
        ADD_FAILURE() << "the resource script does not parse: line " << error.line << ": " << error.reason;
        static const ResourceScript none;
        return none;
    }
    return *resources;
}

// Opens the template, lets look act on it, and cancels it.
void inspect(const DialogTemplate &dialogTemplate, const std::function<void(seam::DialogDriver &)> &look)
{
    seam::reset();
    // The expectation has to be in place before runDialog, since the callback acts while the
    // dialog is open. A failed ASSERT inside look returns from look alone, so Escape is still
    // pressed and the dialog does not stay open.
    seam::expectDialog(dialogTemplate.name, [&](seam::DialogDriver &driver) {
        look(driver);
        driver.pressEscape();
    });
    seam::runDialog(dialogTemplate, nullptr, cancelOnly);
    // Comparing the whole list also catches a second dialog, or the same one shown twice.
    EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{dialogTemplate.name});
    EXPECT_TRUE(seam::unexpectedDialogs().empty());
}

// Turns a template text into the name a screen reader should speak: "&Erster" gives "Erster", "A
// && B" gives "A & B", and a lone marker at the end is dropped.
std::string withoutAccessKeys(const std::string &text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // The increment consumes the second ampersand, so it is not taken for a marker on the
            // next round.
            if (i + 1 < text.size() && text[i + 1] == '&')
                plain += text[++i];
            continue;
        }
        plain += text[i];
    }
    return plain;
}

// What a screen reader must call the control, by its template.
std::string expectedRole(const ControlTemplate &control)
{
    // The low four bits of a button style hold its type; flags such as WS_TABSTOP lie higher and
    // must not affect the comparison.
    const std::uint32_t low = control.style & 0x0F;
    if (control.className == "BorCheck" || ((control.className == "BorBtn" || control.className == "BUTTON") && low == BS_AUTOCHECKBOX))
        return "check box";
    if (control.className == "BorRadio" || ((control.className == "BorBtn" || control.className == "BUTTON") && low == BS_AUTORADIOBUTTON))
        return "radio button";
    // Has to come after the check box and radio button cases, because the same two classes serve
    // for those as well.
    if (control.className == "BorBtn" || control.className == "BUTTON")
        return "push button";
    if (control.className == "EDIT")
        return "editable text";
    if (control.className == "BorStatic" || control.className == "STATIC")
        return "label";
    // Whatever class is left is taken for a shade, where only the frame type encloses an area.
    return low == SHADE_FRAME ? "frame" : "separator";
}

TEST(DialogLook, EveryTemplateIsRenderedAndEveryTextFitsItsControl)
{
    const std::filesystem::path folder = std::filesystem::path(VARNHOLT_BINARY_DIR) / "dialogs";
    std::filesystem::create_directories(folder);
    // Without this an empty script would pass, as the loop would check nothing.
    ASSERT_FALSE(script().dialogs.empty());
    for (const DialogTemplate &dialogTemplate : script().dialogs) {
        SCOPED_TRACE(dialogTemplate.name);
        const std::filesystem::path image = folder / (dialogTemplate.name + ".png");
        // A picture from an earlier run would otherwise satisfy the size check below even if
        // nothing was saved this time.
        std::filesystem::remove(image);
        inspect(dialogTemplate, [&](seam::DialogDriver &driver) {
            EXPECT_TRUE(driver.saveImage(image.string()));
            for (const seam::ControlView &control : driver.controls()) {
                // A control that reports no text width has nothing to fit.
                if (control.textWidth == 0)
                    continue;
                EXPECT_LE(control.textWidth, control.rect.width) << control.role << " \"" << control.name << "\"";
                EXPECT_LE(control.textHeight, control.rect.height) << control.role << " \"" << control.name << "\"";
            }
        });
        EXPECT_GT(std::filesystem::file_size(image), 0u);
    }
}

TEST(DialogLook, DialogFontGivesBaseUnitsCloseToTheClassicOnes)
{
    // Dialog units become pixels as x * baseUnitX / 4 and y * baseUnitY / 8, the classic base
    // being 8 by 16. A control 60 units wide is thus 120 pixels there, and between 105 and 150
    // within the range allowed here.
    inspect(*script().dialog("FIREARMFEATURES"), [](seam::DialogDriver &driver) {
        EXPECT_GE(driver.baseUnitX(), 7);
        EXPECT_LE(driver.baseUnitX(), 10);
        EXPECT_GE(driver.baseUnitY(), 14);
        EXPECT_LE(driver.baseUnitY(), 18);
    });
}

TEST(DialogLook, EveryControlHasItsRoleAndNameInTemplateOrder)
{
    for (const DialogTemplate &dialogTemplate : script().dialogs) {
        SCOPED_TRACE(dialogTemplate.name);
        inspect(dialogTemplate, [&](seam::DialogDriver &driver) {
            const std::vector<seam::ControlView> controls = driver.controls();
            // Fatal, because the loop below indexes both lists with the same i.
            ASSERT_EQ(controls.size(), dialogTemplate.controls.size());
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const ControlTemplate &control = dialogTemplate.controls[i];
                SCOPED_TRACE(control.line);
                EXPECT_EQ(controls[i].id, control.id);
                const std::string role = expectedRole(control);
                EXPECT_EQ(controls[i].role, role);
                std::string name = withoutAccessKeys(control.text);
                // Push buttons with these two ids are expected to carry fixed names, whatever text
                // the template gives them.
                if (role == "push button" && control.id == IDOK)
                    name = "OK";
                else if (role == "push button" && control.id == IDCANCEL)
                    name = "Abbrechen";
                // An edit takes its name from a neighbouring text, so only its presence is checked
                // here. Frames and separators are held to their role alone.
                if (role == "editable text") {
                    EXPECT_FALSE(controls[i].name.empty()) << "an edit without a label";
                } else if (role != "frame" && role != "separator") {
                    EXPECT_EQ(controls[i].name, name);
                }
            }
        });
    }
}

TEST(DialogLook, TitleIsTheCaptionAndADialogWithoutOneIsNamedByItsFirstText)
{
    for (const DialogTemplate &dialogTemplate : script().dialogs) {
        SCOPED_TRACE(dialogTemplate.name);
        inspect(dialogTemplate, [&](seam::DialogDriver &driver) {
            if (dialogTemplate.name == "ABOUT") {
                EXPECT_FALSE(driver.hasCaptionBar());
                // Compared with a literal, since this dialog has no caption bar and is named by
                // its first text.
                EXPECT_EQ(driver.caption(), "Varnholt - Drevmark Version 1.02");
            } else {
                EXPECT_TRUE(driver.hasCaptionBar());
                EXPECT_EQ(driver.caption(), dialogTemplate.caption);
            }
            // Holds in both cases: a screen reader hears the same title that the caption reports.
            EXPECT_EQ(driver.accessibleName(), driver.caption());
        });
    }
}

} // namespace
