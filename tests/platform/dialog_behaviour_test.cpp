// How a dialog of the program's script ends and how a screen reader meets its edits, the same on every
// backend: written against the platform API and the test seam only, on the real templates.
#include "platform/platform.h"
#include "platform/backend_differences.h"
#include "platform/recording_dialog.h"
#include "platform/test_seam.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using recording::commands;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class DialogBehaviour : public recording::DialogFixture {};

TEST_F(DialogBehaviour, EachWayOfEndingGivesItsCommand)
{
    struct Case {
        const char *name;
        const char *templateName;
        std::function<void(seam::DialogDriver &)> act;
        // The last one is also the value DialogBox has to return, so each row checks the ending
        // twice.
        std::vector<int> commands;   // what the dialog procedure hears, the ending command last
    };
    // Typing into an edit adds no command, while choosing a caliber is heard before the ending
    // one. The "ENDE" rows set focus against default: Enter at once gives IDOK because the focus
    // is on OK, and one Tab moves it to Cancel, so the same key gives IDCANCEL.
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
        // The list is shared by all rows; without this the second row would still hold the first
        // one's IDCANCEL.
        commands.clear();
        // The actions have to be handed over first: DialogBox returns only once the dialog has
        // ended, so nothing after it could still drive the dialog.
        seam::expectDialog(row.templateName, row.act);
        EXPECT_EQ(DialogBox(row.templateName, nullptr, recording::dialogProc), row.commands.back());
        EXPECT_EQ(commands, row.commands);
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
        // The checks inside the loop run only for a control with the row's id. If the template had
        // none, they would all be skipped and the row would pass without this flag.
        bool found = false;
        // The driver's function refers to found and row by reference; it runs during the DialogBox
        // call below, while both still exist.
        seam::expectDialog(row.templateName, [&](seam::DialogDriver &driver) {
            for (const seam::ControlView &control : driver.controls()) {
                if (control.id != row.id)
                    continue;
                found = true;
                EXPECT_EQ(control.role, "editable text");
                // The role is checked on every backend, name and label only where the backend
                // gives them.
                if (differences::editsAreNamedByTheirLabel()) {
                    EXPECT_EQ(control.name, row.label);
                    EXPECT_EQ(control.labelledBy, row.label);
                }
            }
            // Ends the dialog once its controls are read; without it DialogBox would keep waiting.
            // What it returns does not matter here.
            driver.pressEscape();
        });
        DialogBox(row.templateName, nullptr, recording::dialogProc);
        EXPECT_TRUE(found);
    }
}

} // namespace
