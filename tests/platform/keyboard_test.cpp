// The dialogs' keyboard as the classic dialog manager gives it, on the program's own templates: Tab and
// Shift+Tab in template order, the arrow keys within a WS_GROUP range (choosing automatic radio buttons),
// Space, Enter and Esc. Written against the platform API and the test seam only, so that every backend
// is held to the same keys.
#include "platform/platform.h"
#include "platform/backend_differences.h"
#include "platform/recording_dialog.h"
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

using recording::commands;

// The ids of the check boxes and radio buttons that are checked, in ascending order.
std::vector<int> checkedIds(const seam::DialogDriver &driver)
{
    std::vector<int> ids;
    for (const seam::ControlView &control : driver.controls())
        if (driver.isChecked(control.id))
            ids.push_back(control.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class KeyboardTest : public recording::DialogFixture {};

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
        DialogBox(row.templateName, nullptr, recording::dialogProc);
        EXPECT_EQ(focus, row.focus);
        EXPECT_EQ(checked, row.checked);
        std::vector<int> expected = row.commands;
        expected.push_back(IDCANCEL);
        EXPECT_EQ(commands, expected);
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
                ASSERT_FALSE(recording::ended) << "the dialog ended before its last key";
                driver.pressKey(press.key, press.modifiers);
            }
            EXPECT_TRUE(recording::ended) << "the last key did not end the dialog";
            if (!recording::ended)
                driver.pressEscape();
        });
        DialogBox(row.templateName, nullptr, recording::dialogProc);
        EXPECT_EQ(commands, row.commands);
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

// Up from the first caliber where the radio group shares its WS_GROUP range with the prompt, the frame
// and OK (CALHO has no group flag at all; in CALSN the range opens at the prompt): where the focus lands
// is the backend's own (see backend_differences.h); either way the arrow key chooses no caliber.
TEST_F(KeyboardTest, UpFromTheFirstCaliberFollowsTheBackendsDialogManager)
{
    const int landsOn = differences::upFromTheFirstCaliberLandsOn();
    for (const char *templateName : {"CALHO", "CALSN"}) {
        SCOPED_TRACE(templateName);
        SetUp();
        std::vector<int> focus;
        std::vector<int> checked;
        seam::expectDialog(templateName, [&](seam::DialogDriver &driver) {
            focus.push_back(driver.focusedId());
            driver.pressKey(Key::Up);
            focus.push_back(driver.focusedId());
            checked = checkedIds(driver);
            driver.pressEscape();
        });
        DialogBox(templateName, nullptr, recording::dialogProc);
        EXPECT_EQ(focus, (std::vector<int>{IDC_CALIBER_1, landsOn}));
        EXPECT_EQ(checked, std::vector<int>{});
        EXPECT_EQ(commands, std::vector<int>{IDCANCEL});
    }
}
