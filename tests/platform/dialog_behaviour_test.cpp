// How a dialog of the program's script ends and how a screen reader meets its edits, the same on every
// backend: written against the platform API and the test seam only, on the real templates.
#include "platform/platform.h"
#include "platform/test_seam.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<int> commandsReceived;

// Records the commands a click or a key gives (notification code 0; the focus notes of edits on Windows
// are no commands of the user) and ends the dialog on OK and Cancel with that id.
bool recordingDialog(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_INITDIALOG)
        return true;
    if (message != WM_COMMAND || (wParam >> 16) != 0)
        return false;
    const int id = LOWORD(wParam);
    commandsReceived.push_back(id);
    if (id == IDOK || id == IDCANCEL)
        EndDialog(dialog, id);
    return true;
}

class DialogBehaviour : public ::testing::Test {
protected:
    void SetUp() override
    {
        seam::reset();
        commandsReceived.clear();
    }
    void TearDown() override
    {
        EXPECT_TRUE(seam::unexpectedDialogs().empty())
            << "unexpected: " << (seam::unexpectedDialogs().empty() ? "" : seam::unexpectedDialogs()[0]);
        EXPECT_EQ(seam::pendingActions(), 0);
        seam::reset();
    }
};

TEST_F(DialogBehaviour, EachWayOfEndingGivesItsCommand)
{
    struct Case {
        const char *name;
        const char *templateName;
        std::function<void(seam::DialogDriver &)> act;
        std::vector<int> commands;   // what the dialog procedure hears, the ending command last
    };
    const Case cases[] = {
        {"Esc", "FIREARMFEATURES", [](seam::DialogDriver &d) { d.pressEscape(); }, {IDCANCEL}},
        {"close box", "FIREARMFEATURES", [](seam::DialogDriver &d) { d.clickCloseBox(); }, {IDCANCEL}},
        {"Alt+F4", "FIREARMFEATURES", [](seam::DialogDriver &d) { d.altF4(); }, {IDCANCEL}},
        {"Alt+F4 in an edit", "FIREARMFEATURES", [](seam::DialogDriver &d) { d.type(111, "3"); d.altF4(); }, {IDCANCEL}},
        {"Esc in an edit", "FIREARMFEATURES", [](seam::DialogDriver &d) { d.type(111, "3"); d.pressEscape(); }, {IDCANCEL}},
        {"Esc on a check box", "FIREARMFEATURES",
         [](seam::DialogDriver &d) { d.pressKey(seam::Key::Tab); d.pressEscape(); }, {IDCANCEL}},
        {"Enter presses the default button", "FIREARMFEATURES", [](seam::DialogDriver &d) { d.pressEnter(); }, {IDOK}},
        {"Enter in an edit", "FIREARMFEATURES", [](seam::DialogDriver &d) { d.type(113, "2"); d.pressEnter(); }, {IDOK}},
        {"Enter after choosing a caliber", "CALLP",
         [](seam::DialogDriver &d) { d.click(IDC_CALIBER_2); d.pressEnter(); }, {IDC_CALIBER_2, IDOK}},
        {"Enter presses the focused OK, not the default Cancel", "ENDE", [](seam::DialogDriver &d) { d.pressEnter(); }, {IDOK}},
        {"Tab to Cancel, then Enter", "ENDE",
         [](seam::DialogDriver &d) { d.pressKey(seam::Key::Tab); d.pressEnter(); }, {IDCANCEL}},
        {"Space on the focused button", "ENDE", [](seam::DialogDriver &d) { d.pressKey(seam::Key::Space); }, {IDOK}},
        {"a click on Cancel", "ENDE", [](seam::DialogDriver &d) { d.click(IDCANCEL); }, {IDCANCEL}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        commandsReceived.clear();
        seam::expectDialog(row.templateName, row.act);
        EXPECT_EQ(DialogBox(row.templateName, nullptr, recordingDialog), row.commands.back());
        EXPECT_EQ(commandsReceived, row.commands);
    }
}

TEST_F(DialogBehaviour, EveryEditIsLabelledByTheTextLeftOfIt)
{
    struct Case {
        const char *templateName;
        int id;
        const char *label;
    };
    const Case cases[] = {
        {"FIREARMFEATURES", 111, "Level (max. 5):"},
        {"FIREARMFEATURES", 113, "Level (max. 5):"},
        {"AMMOFEATURES", 104, "Schuss:"},
        {"AMMOLOAD", 106, "Level (max: 8 Sh, 16 Gew)"},
        {"AMMOLOAD", 107, "Level (max. 5)"},
        {"AMMOLOAD", 108, "Anz. Läufe"},
        {"RECOILFEATURES", 106, "Level des GasVent (max. 3)"},
        {"RECOILFEATURES", 107, "Level (max. 5)"},
        {"RECOILFEATURES", 109, "Level (1 oder 2)"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(std::string(row.templateName) + " " + std::to_string(row.id));
        bool found = false;
        seam::expectDialog(row.templateName, [&](seam::DialogDriver &driver) {
            for (const seam::ControlView &control : driver.controls()) {
                if (control.id != row.id)
                    continue;
                found = true;
                EXPECT_EQ(control.role, "editable text");
                EXPECT_EQ(control.name, row.label);
                EXPECT_EQ(control.labelledBy, row.label);
            }
            driver.pressEscape();
        });
        DialogBox(row.templateName, nullptr, recordingDialog);
        EXPECT_TRUE(found);
    }
}

} // namespace
