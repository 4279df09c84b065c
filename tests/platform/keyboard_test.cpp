// The dialogs' keyboard as the classic dialog manager gives it, on the program's own templates: Tab and
// Shift+Tab in template order, the arrow keys within a WS_GROUP range (choosing automatic radio buttons),
// Space, Enter and Esc. Written against the platform API and the test seam only, so that every backend
// is held to the same keys.
#include "platform/platform.h"
#include "platform/test_seam.h"
#include "resources/resource_ids.h"
#include "wizard/wizard_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using seam::Key;

struct Press {
    Key key;
    unsigned modifiers = seam::NoModifier;
};

const Press tab{Key::Tab};
const Press backTab{Key::Tab, seam::ShiftModifier};
const Press up{Key::Up};
const Press down{Key::Down};
const Press left{Key::Left};
const Press right{Key::Right};
const Press space{Key::Space};
const Press enter{Key::Enter};
const Press escape{Key::Escape};

// ---- a dialog procedure that records the commands -----------------------------------------------------

std::vector<int> commandsReceived;
bool dialogEnded = false;

bool recordingDialog(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_INITDIALOG)
        return true;
    // Only the commands a click or a key gives (notification code 0); the focus notes that edits send
    // their dialog on Windows (EN_SETFOCUS, EN_KILLFOCUS) are no commands of the user.
    if (message != WM_COMMAND || (wParam >> 16) != 0)
        return false;
    const int id = LOWORD(wParam);
    commandsReceived.push_back(id);
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, 0);
        dialogEnded = true;
        return true;
    }
    return false;
}

// The ids of the check boxes and radio buttons that are checked, in ascending order.
std::vector<int> checkedIds(const seam::DialogDriver &driver)
{
    std::vector<int> ids;
    for (const seam::ControlView &control : driver.controls())
        if ((control.role == "check box" || control.role == "radio button") && driver.isChecked(control.id))
            ids.push_back(control.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        seam::reset();
        commandsReceived.clear();
        dialogEnded = false;
    }
    void TearDown() override
    {
        EXPECT_TRUE(seam::unexpectedDialogs().empty()) << seam::unexpectedDialogs().front();
        EXPECT_EQ(seam::pendingActions(), 0);
    }
};

} // namespace

// Keys that move the focus and change the check marks but leave the dialog open; the test ends it with
// Esc afterwards.
TEST_F(KeyboardTest, TabAndTheArrowKeysMoveTheFocusAndChooseWithinTheGroup)
{
    struct Row {
        const char *name;
        const char *templateName;
        std::vector<Press> keys;
        std::vector<int> focus;      // the focused control at the start and after each key
        std::vector<int> checked;    // afterwards, ascending
        std::vector<int> commands;   // the commands the keys gave, in order
    } rows[] = {
        {"Tab walks the tab stops in template order", "FIREARMFEATURES",
         {tab, tab, tab, tab, tab, tab, tab, tab, tab, tab, tab, tab, tab, tab},
         {IDC_FIREARM_TOP, IDC_FIREARM_UNDER, IDC_FIREARM_BARREL, IDC_FIREARM_GRIP, IDC_FIREARM_STOCK,
          IDC_FIREARM_STEEL, IDC_FIREARM_COMPOSITE, IDC_FIREARM_POLYMER, IDC_FIREARM_CERAMIC, IDOK,
          IDC_FIREARM_WEIGHT, IDC_FIREARM_WEIGHT_LEVEL, IDC_FIREARM_COMPACT, IDC_FIREARM_COMPACT_LEVEL,
          IDC_FIREARM_TOP},
         {},
         {}},
        {"Shift+Tab walks them backwards", "FIREARMFEATURES",
         {backTab, backTab, backTab, backTab, backTab, backTab, backTab},
         {IDC_FIREARM_TOP, IDC_FIREARM_COMPACT_LEVEL, IDC_FIREARM_COMPACT, IDC_FIREARM_WEIGHT_LEVEL,
          IDC_FIREARM_WEIGHT, IDOK, IDC_FIREARM_CERAMIC, IDC_FIREARM_POLYMER},
         {},
         {}},
        {"Down from an unchecked radio button chooses the next one, on to the push button", "FIREARMFEATURES",
         {tab, tab, tab, tab, tab, down, down, down, down},
         {IDC_FIREARM_TOP, IDC_FIREARM_UNDER, IDC_FIREARM_BARREL, IDC_FIREARM_GRIP, IDC_FIREARM_STOCK,
          IDC_FIREARM_STEEL, IDC_FIREARM_COMPOSITE, IDC_FIREARM_POLYMER, IDC_FIREARM_CERAMIC, IDOK},
         {IDC_FIREARM_CERAMIC},
         {IDC_FIREARM_COMPOSITE, IDC_FIREARM_POLYMER, IDC_FIREARM_CERAMIC}},
        {"Down wraps within a group of radio buttons", "TARGSEC",
         {tab, down, down},
         {IDC_SECURITY_SMARTGUN, IDC_SECURITY_LEVEL_1, IDC_SECURITY_LEVEL_2, IDC_SECURITY_LEVEL_1},
         {IDC_SECURITY_LEVEL_1},
         {IDC_SECURITY_LEVEL_2, IDC_SECURITY_LEVEL_1}},
        {"Up and Left go back, Right goes on, wrapping", "TARGSEC",
         {tab, up, left, right},
         {IDC_SECURITY_SMARTGUN, IDC_SECURITY_LEVEL_1, IDC_SECURITY_LEVEL_2, IDC_SECURITY_LEVEL_1,
          IDC_SECURITY_LEVEL_2},
         {IDC_SECURITY_LEVEL_2},
         {IDC_SECURITY_LEVEL_2, IDC_SECURITY_LEVEL_1, IDC_SECURITY_LEVEL_2}},
        {"each WS_GROUP range chooses on its own", "TARGSEC",
         {tab, down, tab, down},
         {IDC_SECURITY_SMARTGUN, IDC_SECURITY_LEVEL_1, IDC_SECURITY_LEVEL_2, IDC_SECURITY_INTERNAL,
          IDC_SECURITY_EXTERNAL},
         {IDC_SECURITY_LEVEL_2, IDC_SECURITY_EXTERNAL},
         {IDC_SECURITY_LEVEL_2, IDC_SECURITY_EXTERNAL}},
        {"Tab and Shift+Tab enter a radio group at its checked button", "TARGSEC",
         {tab, down, backTab, tab, tab, backTab},
         {IDC_SECURITY_SMARTGUN, IDC_SECURITY_LEVEL_1, IDC_SECURITY_LEVEL_2, IDC_SECURITY_SMARTGUN,
          IDC_SECURITY_LEVEL_2, IDC_SECURITY_INTERNAL, IDC_SECURITY_LEVEL_2},
         {IDC_SECURITY_LEVEL_2},
         {IDC_SECURITY_LEVEL_2}},
        {"the arrow keys move only the focus between check boxes", "FIREARMFEATURES",
         {down, down, up},
         {IDC_FIREARM_TOP, IDC_FIREARM_UNDER, IDC_FIREARM_BARREL, IDC_FIREARM_UNDER},
         {},
         {}},
        {"the arrow keys move only the focus between push buttons", "ENDE",
         {right, left},
         {IDOK, IDCANCEL, IDOK},
         {},
         {}},
        {"Space toggles a check box", "TARGSEC",
         {space, space, space},
         {IDC_SECURITY_SMARTGUN, IDC_SECURITY_SMARTGUN, IDC_SECURITY_SMARTGUN, IDC_SECURITY_SMARTGUN},
         {IDC_SECURITY_SMARTGUN},
         {IDC_SECURITY_SMARTGUN, IDC_SECURITY_SMARTGUN, IDC_SECURITY_SMARTGUN}},
        {"Space chooses the focused radio button", "TARGSEC",
         {tab, space},
         {IDC_SECURITY_SMARTGUN, IDC_SECURITY_LEVEL_1, IDC_SECURITY_LEVEL_1},
         {IDC_SECURITY_LEVEL_1},
         {IDC_SECURITY_LEVEL_1}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        std::vector<int> focus;
        std::vector<int> checked;
        seam::expectDialog(row.templateName, [&](seam::DialogDriver &driver) {
            focus.push_back(driver.focusedId());
            for (const Press &press : row.keys) {
                driver.pressKey(press.key, press.modifiers);
                focus.push_back(driver.focusedId());
            }
            checked = checkedIds(driver);
            driver.pressEscape();
        });
        DialogBox(row.templateName, nullptr, recordingDialog);
        EXPECT_EQ(focus, row.focus);
        EXPECT_EQ(checked, row.checked);
        std::vector<int> commands = row.commands;
        commands.push_back(IDCANCEL);
        EXPECT_EQ(commandsReceived, commands);
    }
}

// Keys that end the dialog: the commands the procedure received, the last one ending it.
TEST_F(KeyboardTest, EnterSpaceAndEscGiveTheirCommands)
{
    struct Row {
        const char *name;
        const char *templateName;
        std::vector<Press> keys;
        std::vector<int> commands;
    } rows[] = {
        {"Enter presses the default push button", "FIREARMFEATURES", {enter}, {IDOK}},
        {"Enter on a check box presses the default push button", "TARGSEC", {space, enter},
         {IDC_SECURITY_SMARTGUN, IDOK}},
        {"Enter on a radio button presses the default push button", "CALHP", {down, down, enter},
         {IDC_CALIBER_2, IDC_CALIBER_3, IDOK}},
        {"Enter presses the focused push button before the default one", "ENDE", {enter}, {IDOK}},
        {"Enter presses the push button Tab moved to", "ENDE", {tab, enter}, {IDCANCEL}},
        {"Enter presses the push button an arrow key moved to", "ENDE", {right, enter}, {IDCANCEL}},
        {"Space clicks the focused push button", "ENDE", {space}, {IDOK}},
        {"Esc is the Cancel command", "FIREARMFEATURES", {escape}, {IDCANCEL}},
        {"Esc after a choice by the arrow keys", "TARGSEC", {tab, down, escape}, {IDC_SECURITY_LEVEL_2, IDCANCEL}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        seam::expectDialog(row.templateName, [&](seam::DialogDriver &driver) {
            for (const Press &press : row.keys) {
                ASSERT_FALSE(dialogEnded) << "the dialog ended before its last key";
                driver.pressKey(press.key, press.modifiers);
            }
            EXPECT_TRUE(dialogEnded) << "the last key did not end the dialog";
            if (!dialogEnded)
                driver.pressEscape();
        });
        DialogBox(row.templateName, nullptr, recordingDialog);
        EXPECT_EQ(commandsReceived, row.commands);
    }
}

// The heavy pistol's caliber dialog with the wizard's own procedure, worked by the keyboard alone: the
// focus starts on the first caliber, each Down chooses the next one, Enter is OK.
TEST_F(KeyboardTest, TheCaliberChosenByTheArrowKeysIsStored)
{
    using namespace wizardtest;
    const int heavyPistol = static_cast<int>(WeaponClass::HeavyPistol);
    struct Row {
        const char *name;
        std::vector<Press> keys;
        const char *caliber;   // nullptr: as seeding left it
        int rounds;
    } rows[] = {
        {"Enter alone chooses nothing", {enter}, nullptr, 0},
        {"Down, Enter: the second caliber", {down, enter}, ".40 -> 9M", 10},
        {"Down, Down, Enter: the third caliber", {down, down, enter}, "10mm -> 9M", 10},
        {"Down five times: the last caliber", {down, down, down, down, down, enter}, ".50 -> 10M", 6},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(heavyPistol);
        const WeaponDesign before = weaponDesign;
        seam::expectDialog("CALHP", [&](seam::DialogDriver &driver) {
            for (const Press &press : row.keys)
                driver.pressKey(press.key, press.modifiers);
        });
        DialogBox("CALHP", nullptr, CaliberDialog);
        expectShown({"CALHP"});
        if (row.caliber) {
            EXPECT_EQ(toUtf8(weaponDesign.caliber.view()), row.caliber);
            EXPECT_EQ(int(weaponDesign.ammoCapacity), row.rounds);
        } else {
            EXPECT_EQ(describe(weaponDesign), describe(before));
        }
        EXPECT_EQ(int(continueWizard), 1);
    }
}
