// The dialogs' keyboard as the classic dialog manager gives it, on the program's own templates: Tab and
// Shift+Tab in template order, the arrow keys within a group (choosing automatic radio buttons), Space,
// Enter and Esc. Written against the platform API and the test seam only, so that every backend is held
// to the same keys.
#include "platform/platform.h"
#include "platform/backend_differences.h"
#include "platform/recording_dialog.h"
#include "platform/test_seam.h"
#include "resources/resource_ids.h"
#include "resources/win_styles.h"
#include "wizard/wizard_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using seam::Key;

// Presses keys in real dialogs and compares the focus, the check marks and the commands that
// result. Each run first hands seam::expectDialog a callback that works the open dialog through
// its driver, then calls DialogBox, and checks the outcome once that has returned. The table tests
// use recording::dialogProc, which logs into the shared commands list, while the caliber test runs
// the wizard's own procedure and looks at the design it stores. The last test has no table: it
// works out each expected move from the template's styles and so covers every template.
struct Press {
    Key key;
    unsigned modifiers = seam::NoModifier;
};

// Shift+Tab is the Tab key with a modifier; the other presses leave the modifier at its default.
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
    // Asks about every control, texts and frames included, and relies on isChecked being false for
    // those that have no check mark.
    for (const seam::ControlView &control : driver.controls())
        if (driver.isChecked(control.id))
            ids.push_back(control.id);
    // The driver lists controls in its own order, so sorting lets a row state its ids without
    // regard to where they stand in the dialog.
    std::sort(ids.begin(), ids.end());
    return ids;
}

class KeyboardTest : public recording::DialogFixture {};

} // namespace

// Keys that move the focus and change the check marks but leave the dialog open; the test ends it with
// Esc afterwards.
TEST_F(KeyboardTest, TabAndTheArrowKeysMoveTheFocusAndChooseWithinTheGroup)
{
    // A row's focus list is one longer than its keys, because it opens with the focus before the
    // first key: three presses of Space need four entries. Its commands leave out the closing
    // Cancel, which the loop adds. Tab gives no command and checks nothing, so in the row with
    // five Tabs and four Downs the first radio button, reached by Tab, is missing from the
    // commands, and the last Down, onto OK, adds none.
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
        {"Down keeps to the first group where its first control has no group flag", "FIREMODE",
         {down, down, down},
         {IDC_FIREMODE_SEMI, IDC_FIREMODE_SINGLE, IDC_FIREMODE_SEMI, IDC_FIREMODE_SINGLE},
         {IDC_FIREMODE_SINGLE},
         {IDC_FIREMODE_SINGLE, IDC_FIREMODE_SEMI, IDC_FIREMODE_SINGLE}},
        {"Up wraps inside the first group past its texts", "AMMOFEATURES",
         {up, up},
         {IDC_AMMO_NO_CHANGE, IDC_AMMO_MORE, IDC_AMMO_LESS},
         {IDC_AMMO_LESS},
         {IDC_AMMO_MORE, IDC_AMMO_LESS}},
        {"Up from the first caliber wraps past the frames and the prompt to OK, Down comes back", "CALHO",
         {up, down},
         {IDC_CALIBER_1, IDOK, IDC_CALIBER_1},
         {IDC_CALIBER_1},
         {IDC_CALIBER_1}},
        {"so it does where the group opens at the prompt", "CALSN",
         {up, down},
         {IDC_CALIBER_1, IDOK, IDC_CALIBER_1},
         {IDC_CALIBER_1},
         {IDC_CALIBER_1}},
        {"Up from the first radio button past the explanation to OK", "FIREMETHOD",
         {up},
         {IDC_METHOD_RECOIL, IDOK},
         {},
         {}},
        {"Up from the first radio button to OK, not to the line", "AMMOFEED",
         {up},
         {IDC_FEED_STANDARD, IDOK},
         {},
         {}},
        {"Down past the dividing line", "FINALWEPMODI",
         {down, down, down},
         {IDC_FINAL_SOTA, IDC_FINAL_NEARLY_SOTA, IDC_FINAL_FLOODED, IDC_FINAL_BRAND},
         {IDC_FINAL_BRAND},
         {IDC_FINAL_NEARLY_SOTA, IDC_FINAL_FLOODED, IDC_FINAL_BRAND}},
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
        // The comparison at the end of the loop takes the whole command log, so every row has to
        // start with a fresh one. The SetUp() that the test framework runs covers only the start
        // of the test.
        SetUp();
        std::vector<int> focus;
        std::vector<int> checked;
        // The callback writes to focus and checked by reference; both are declared outside it so
        // that they can still be compared after the dialog has closed.
        seam::expectDialog(row.templateName, [&](seam::DialogDriver &driver) {
            focus.push_back(driver.focusedId());
            for (const Press &press : row.keys) {
                driver.pressKey(press.key, press.modifiers);
                focus.push_back(driver.focusedId());
            }
            // The marks have to be read while the dialog is still open, so this comes before the
            // Esc that ends it.
            checked = checkedIds(driver);
            driver.pressEscape();
        });
        DialogBox(row.templateName, nullptr, recording::dialogProc);
        EXPECT_EQ(focus, row.focus);
        EXPECT_EQ(checked, row.checked);
        // Adds the Cancel that the closing Esc gives. For the row where Space chooses a radio
        // button, the full log is that button's id and then IDCANCEL. Here commands is the
        // recorded log, while row.commands is the table's list.
        std::vector<int> expected = row.commands;
        expected.push_back(IDCANCEL);
        EXPECT_EQ(commands, expected);
    }
}

// Keys that end the dialog: the commands the procedure received, the last one ending it.
TEST_F(KeyboardTest, EnterSpaceAndEscGiveTheirCommands)
{
    // Here the commands are the full log, including the one that ends the dialog, as no Esc is
    // added after a run that goes as planned. In the CALHP row each Down chooses a caliber and
    // gives its id, so two Downs and Enter make three commands.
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
                // A key pressed after the end would have no dialog to go to. The assertion leaves
                // the callback at that point, and the comparison after DialogBox still runs and
                // shows which commands did arrive.
                ASSERT_FALSE(recording::ended) << "the dialog ended before its last key";
                driver.pressKey(press.key, press.modifiers);
            }
            EXPECT_TRUE(recording::ended) << "the last key did not end the dialog";
            // DialogBox is modal and returns only when the dialog has ended. If the last key
            // failed to end it, this Esc does, so that the failure is reported and the next row
            // can run.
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
    // The number of Downs is one less than the position of the caliber, so five Downs reach the
    // sixth. The rounds are compared only when a caliber is given, which leaves the 0 in the first
    // row without effect.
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
        // weaponDesign and continueWizard are globals that outlive a row, so each row starts from
        // a reset. Seeding follows the reset, and the copy in before is taken after both, so that
        // it holds exactly what the dialog starts from.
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
            // Having the focus on the first caliber does not choose it, so Enter alone must leave
            // the design as it was. The descriptions of both designs are compared, not the caliber
            // alone, to notice a change elsewhere too.
            EXPECT_EQ(describe(weaponDesign), describe(before));
        }
        // This holds for the row without a choice as well: OK lets the wizard go on even if no
        // caliber was picked.
        EXPECT_EQ(int(continueWizard), 1);
    }
}

// The arrow keys in every template of the program, from each tab stop the Tab walk reaches: each Down
// (then each Up) moves the focus to the next (previous) control of the focused control's group that can
// show the focus, in template order and wrapping inside the group; a group begins at the first control
// or at one with WS_GROUP. An edit keeps the keys for its cursor; an automatic radio button reached is
// chosen.
TEST_F(KeyboardTest, TheArrowKeysKeepToTheFocusedControlsGroupInEveryTemplate)
{
    const std::vector<std::string> names = seam::dialogTemplateNames();
    // The loop would pass without checking anything if the list came back empty, so the count is
    // pinned. It has to be changed together with the set of templates.
    EXPECT_EQ(names.size(), 20u);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        SetUp();
        const seam::TemplateView view = seam::dialogTemplate(name);
        const std::size_t count = view.controls.size();
        // The first control of the group of the control at index.
        const auto groupStart = [&](std::size_t index) {
            // Index 0 ends the search even without WS_GROUP, because the first control opens a
            // group whether or not it has the flag.
            while (index > 0 && !(view.controls[index].style & WS_GROUP))
                --index;
            return index;
        };
        // A group is recorded by the index of its first control. Both are sets, so a group that
        // holds several tab stops, or that the walk enters more than once, counts once.
        std::set<std::size_t> groupsReached;
        std::set<std::size_t> groupsWithATabStop;
        seam::expectDialog(name, [&](seam::DialogDriver &driver) {
            const std::vector<seam::ControlView> controls = driver.controls();
            // From here on one index is used for both lists, the styles coming from the template
            // and the ids from the open dialog. That works only if both have the same length and
            // order.
            ASSERT_EQ(controls.size(), count);
            // By the template's kinds, not the roles read back: the system's accessibility need not know
            // the template's own classes (see backend_differences.h).
            const auto kind = [&](std::size_t index) {
                return platform::common::controlKind(view.controls[index].className, view.controls[index].style);
            };
            // States the focus rule again by kind and does not call the shared showsFocus(), so
            // the two can disagree and be noticed. It does not look at whether a control is shown
            // or enabled.
            const auto showsFocus = [&](std::size_t index) {
                const platform::common::ControlKind k = kind(index);
                return platform::common::isPushButton(k) || k == platform::common::ControlKind::CheckBox ||
                       k == platform::common::ControlKind::ThreeStateCheckBox ||
                       k == platform::common::ControlKind::RadioButton || k == platform::common::ControlKind::Edit;
            };
            // The control with the focus, by its id among those that can show the focus.
            const auto focused = [&]() {
                // Controls that cannot show the focus are skipped before the ids are compared,
                // since texts and frames may share an id. The result is count when nothing
                // matches, which the callers must rule out before using it as an index.
                for (std::size_t i = 0; i < count; ++i)
                    if (showsFocus(i) && controls[i].id == driver.focusedId())
                        return i;
                return count;
            };
            // Taken from the template before any key is pressed, this sets how many Tabs the walk
            // makes. Choosing radio buttons with the arrows can move the tab stops meanwhile, so
            // the walk may pass fewer separate stops than this and come round again.
            std::size_t tabStops = 0;
            for (std::size_t i = 0; i < count; ++i)
                if (showsFocus(i) && (view.controls[i].style & WS_TABSTOP)) {
                    ++tabStops;
                    groupsWithATabStop.insert(groupStart(i));
                }
            for (std::size_t stop = 0; stop < tabStops; ++stop) {
                std::size_t at = focused();
                ASSERT_LT(at, count) << "no control of the dialog has the focus";
                const std::size_t first = groupStart(at);
                // The search for the end starts one past the first control, because that one may
                // have WS_GROUP itself and would stop the loop at once with an empty range.
                std::size_t end = first + 1;
                while (end < count && !(view.controls[end].style & WS_GROUP))
                    ++end;
                groupsReached.insert(first);
                std::size_t members = 0;
                for (std::size_t i = first; i < end; ++i)
                    members += showsFocus(i) ? 1 : 0;
                // As many steps as there are members lead once round the group and back to the
                // start. With three members a, b and c, starting at a, Down visits b, c, a and Up
                // then visits c, b, a, so both wraps are covered. If an edit is reached, the focus
                // stays there for the remaining steps.
                for (const Press &press : {down, up}) {
                    for (std::size_t step = 0; step < members; ++step) {
                        // Staying put is the expectation for an edit, and also for a control whose
                        // group has no other member that can show the focus.
                        std::size_t expected = at;
                        if (kind(at) != platform::common::ControlKind::Edit) {
                            const std::size_t size = end - first;
                            for (std::size_t k = 1; k < size; ++k) {
                                // Works on offsets within the group and wraps with the remainder.
                                // In a group from 5 to 9 the size is 5: Down from 9 gives (4 + 1)
                                // % 5 = 0, which is item 5, and Up from 5 gives (0 + 4) % 5 = 4,
                                // which is item 9. Adding size - k in place of subtracting k keeps
                                // the unsigned value from going below zero. As k stays below size,
                                // the search never comes back to its start.
                                const std::size_t next = first + (at - first + (press.key == Key::Up ? size - k : k)) % size;
                                if (showsFocus(next)) {
                                    expected = next;
                                    break;
                                }
                            }
                        }
                        driver.pressKey(press.key);
                        const std::size_t landed = focused();
                        // An assertion and not an expectation, because landed is used as an index
                        // right after and count would be past the end.
                        ASSERT_LT(landed, count) << (press.key == Key::Up ? "Up" : "Down") << " from " << controls[at].id
                                                 << " put the focus on a control that cannot show it: id "
                                                 << driver.focusedId();
                        EXPECT_EQ(controls[landed].id, controls[expected].id)
                            << (press.key == Key::Up ? "Up" : "Down") << " from " << controls[at].id;
                        if (kind(landed) == platform::common::ControlKind::RadioButton) {
                            EXPECT_TRUE(driver.isChecked(controls[landed].id)) << "the radio button reached is chosen";
                        }
                        // Goes on from where the focus really is, not from where it was expected,
                        // so one wrong move is not reported again at every later step.
                        at = landed;
                    }
                }
                // Moves on from wherever the arrow keys left the focus, which the next round reads
                // afresh.
                driver.pressKey(Key::Tab);
            }
            driver.pressEscape();
        });
        DialogBox(name.c_str(), nullptr, recording::dialogProc);
        EXPECT_EQ(groupsReached, groupsWithATabStop) << "the Tab walk did not reach every group";
        // Has to stop the test here, since back() on an empty list is undefined. Only the last
        // command is checked, because the radio buttons chosen on the way have added theirs before
        // it.
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(commands.back(), IDCANCEL);
    }
}
