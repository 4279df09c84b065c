// The helpers every wizard dialog shares: reading a button's state and a level from an edit field, and
// the OK/Cancel protocol, on real dialogs of the program driven as a user does.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <cstdint>
#include <cstring>
#include <functional>

using namespace wizardtest;

namespace {

// An id that no control of the program's dialogs has.
constexpr int noSuchControl = 999;

// A dialog procedure whose OK rule is whatever the test puts in probeRule.
std::function<void(Handle)> probeRule;
// Counts the runs of the OK rule, so a test can tell a rule that did not run from one that ran
// without effect.
int probeRuns = 0;

// Counts even when no rule is set, which is all that the OK and Cancel test needs.
void applyProbe(Handle dialog)
{
    ++probeRuns;
    if (probeRule)
        probeRule(dialog);
}

// Passed to the dialog calls as a plain function, so it cannot capture anything; that is why the
// rule reaches it through the global probeRule.
bool ProbeDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyProbe);
}

class ControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        resetWizardState();
        // The rules capture locals of their test by reference. Clearing the rule here keeps a
        // later test from calling one whose variables are gone.
        probeRule = nullptr;
        probeRuns = 0;
    }
};

} // namespace

TEST(LevelFromText, ConvertsBlanksSignDecimalAndHexToTheEnd)
{
    struct Row {
        const char *name;
        const char *text;
        // The text has to be a number right up to its end, otherwise the level is 0, so a failed
        // reading looks the same as a typed 0. Values beyond 16 bits wrap: 32768 - 65536 = -32768,
        // and $FFFF is 65535 - 65536 = -1.
        std::int16_t level;
    } rows[] = {
        {"one digit", "4", 4},
        {"two digits", "12", 12},
        {"leading blanks", "   7", 7},
        {"plus sign", "+7", 7},
        {"minus sign", "-3", -3},
        {"hex upper", "$F", 15},
        {"hex lower", "$ff", 255},
        {"signed hex", "-$10", -16},
        {"largest", "32767", 32767},
        {"wraps past the 16-bit range", "32768", -32768},
        {"hex wraps to minus one", "$FFFF", -1},
        {"empty", "", 0},
        {"blanks alone", "  ", 0},
        {"sign alone", "-", 0},
        {"dollar alone", "$", 0},
        {"sign and dollar alone", "+$", 0},
        {"trailing blank", "7 ", 0},
        {"letter", "x", 0},
        {"digit then letter", "4a", 0},
        {"hex digit without dollar", "F", 0},
        {"blank after sign", "- 3", 0},
        {"two signs", "--3", 0},
        {"decimal point", "1.5", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(levelFromText(row.text, static_cast<int>(std::strlen(row.text))), row.level);
    }
}

TEST(LevelFromText, ReadsOnlyTheGivenLength)
{
    EXPECT_EQ(levelFromText("45", 1), 4);
    // The length decides, not the terminator: with both characters the trailing blank would make
    // this 0, as in the table above.
    EXPECT_EQ(levelFromText("7 ", 1), 7);
    EXPECT_EQ(levelFromText("12", 0), 0);
}

TEST_F(ControlsTest, ReadLevelReadsAtMostNCharactersOfARealEditField)
{
    struct Row {
        const char *name;
        const char *templateName;
        int editId;
        // How many characters are taken before conversion. The cut comes first, so " 4" with n=1
        // is a lone blank and gives 0, while "123" with n=2 gives 12.
        int n;
        const char *typed;
        std::int16_t level;
    } rows[] = {
        {"n=1 digit", "FIREARMFEATURES", IDC_FIREARM_WEIGHT_LEVEL, 1, "4", 4},
        {"n=1 second digit not read", "FIREARMFEATURES", IDC_FIREARM_WEIGHT_LEVEL, 1, "45", 4},
        {"n=1 only the blank read", "FIREARMFEATURES", IDC_FIREARM_WEIGHT_LEVEL, 1, " 4", 0},
        {"n=1 letter", "FIREARMFEATURES", IDC_FIREARM_WEIGHT_LEVEL, 1, "x", 0},
        {"n=1 sign alone", "FIREARMFEATURES", IDC_FIREARM_WEIGHT_LEVEL, 1, "-", 0},
        {"n=1 empty", "FIREARMFEATURES", IDC_FIREARM_WEIGHT_LEVEL, 1, "", 0},
        {"n=2 two digits", "AMMOFEATURES", IDC_AMMO_COUNT, 2, "12", 12},
        {"n=2 third digit not read", "AMMOFEATURES", IDC_AMMO_COUNT, 2, "123", 12},
        {"n=2 negative", "AMMOFEATURES", IDC_AMMO_COUNT, 2, "-3", -3},
        {"n=2 plus", "AMMOFEATURES", IDC_AMMO_COUNT, 2, "+7", 7},
        {"n=2 hex", "AMMOFEATURES", IDC_AMMO_COUNT, 2, "$F", 15},
        {"n=2 leading blank", "AMMOFEATURES", IDC_AMMO_COUNT, 2, " 7", 7},
        {"n=2 trailing blank", "AMMOFEATURES", IDC_AMMO_COUNT, 2, "7 ", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A value that no row expects, so a rule that never runs fails the test instead of passing
        // as 0.
        std::int16_t level = -999;
        // The field is read inside the OK rule, while the dialog and its controls still exist;
        // after runDialog there would be nothing left to read.
        probeRule = [&](Handle dialog) { level = readLevel(dialog, row.editId, row.n); };
        std::vector<Typed> typed;
        if (row.typed[0] != '\0')
            typed.push_back({row.editId, row.typed});
        runDialog(ok(row.templateName, {}, typed), ProbeDialog);
        EXPECT_EQ(level, row.level);
    }
}

TEST_F(ControlsTest, IsCheckedIsTrueOnlyForTheButtonThatIsChosenNow)
{
    struct Row {
        const char *name;
        std::vector<int> clicks;
        int id;
        bool checked;
    } rows[] = {
        {"chosen radio button", {IDC_METHOD_BLOWBACK}, IDC_METHOD_BLOWBACK, true},
        {"radio button left for another", {IDC_METHOD_BLOWBACK, IDC_METHOD_GAS}, IDC_METHOD_BLOWBACK, false},
        {"the other one then", {IDC_METHOD_BLOWBACK, IDC_METHOD_GAS}, IDC_METHOD_GAS, true},
        {"nothing chosen", {}, IDC_METHOD_RECOIL, false},
        {"no such control", {IDC_METHOD_BLOWBACK}, noSuchControl, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts as the opposite of the expected answer, so the row can pass only if the rule ran
        // and set it.
        bool checked = !row.checked;
        probeRule = [&](Handle dialog) { checked = isChecked(dialog, row.id); };
        runDialog(ok("FIREMETHOD", row.clicks), ProbeDialog);
        EXPECT_EQ(checked, row.checked);
    }
}

TEST_F(ControlsTest, CheckBoxesAnswerExactlyOneWhenTickedAndZeroWhenUntickedAgain)
{
    LResult ticked = -1, untickedAgain = -1, never = -1;
    // Both start at the wrong answer, so the checks below fail if the rule is not called.
    bool tickedRead = false, untickedRead = true;
    probeRule = [&](Handle dialog) {
        ticked = SendMessage(GetDlgItem(dialog, IDC_FIREMODE_BURST), BM_GETCHECK, 0, 0);
        untickedAgain = SendMessage(GetDlgItem(dialog, IDC_FIREMODE_AUTO), BM_GETCHECK, 0, 0);
        never = SendMessage(GetDlgItem(dialog, IDC_FIREMODE_SINGLE), BM_GETCHECK, 0, 0);
        tickedRead = isChecked(dialog, IDC_FIREMODE_BURST);
        untickedRead = isChecked(dialog, IDC_FIREMODE_AUTO);
    };
    // The second click on IDC_FIREMODE_AUTO takes its tick away again, which tells a box that was
    // unticked from one that was never touched.
    runDialog(ok("FIREMODE", {IDC_FIREMODE_BURST, IDC_FIREMODE_AUTO, IDC_FIREMODE_AUTO}), ProbeDialog);
    EXPECT_EQ(ticked, BST_CHECKED);
    EXPECT_EQ(untickedAgain, BST_UNCHECKED);
    EXPECT_EQ(never, BST_UNCHECKED);
    EXPECT_TRUE(tickedRead);
    EXPECT_FALSE(untickedRead);
}

TEST_F(ControlsTest, AnIndeterminateButtonIsNotChecked)
{
    LResult state = -1;
    bool checked = true;
    probeRule = [&](Handle dialog) {
        Handle box = GetDlgItem(dialog, IDC_FIREMODE_BURST);
        // The state is set by message inside the rule, after the click has ticked the box, so a
        // true answer from isChecked would mean that it takes more than BST_CHECKED for a tick.
        SendMessage(box, BM_SETCHECK, BST_INDETERMINATE, 0);
        state = SendMessage(box, BM_GETCHECK, 0, 0);
        checked = isChecked(dialog, IDC_FIREMODE_BURST);
    };
    runDialog(ok("FIREMODE", {IDC_FIREMODE_BURST}), ProbeDialog);
    // Confirms that the box really took the third state; without this the check below would not
    // show what it is about.
    EXPECT_EQ(state, BST_INDETERMINATE);
    EXPECT_FALSE(checked);
}

TEST_F(ControlsTest, OkRunsTheRulesAndSetsTheFlagEveryWayOfCancellingClearsIt)
{
    struct Row {
        const char *name;
        std::function<void(seam::DialogDriver &)> end;
        int continueAfter;
        int rulesRun;
    } rows[] = {
        {"OK button", [](seam::DialogDriver &d) { d.click(IDOK); }, 1, 1},
        {"Enter", [](seam::DialogDriver &d) { d.pressEnter(); }, 1, 1},
        {"Esc", [](seam::DialogDriver &d) { d.pressEscape(); }, 0, 0},
        {"close box", [](seam::DialogDriver &d) { d.clickCloseBox(); }, 0, 0},
        {"Alt+F4", [](seam::DialogDriver &d) { d.altF4(); }, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        seam::reset();
        probeRuns = 0;
        // Starts at the opposite of the expected value, so a dialog that leaves the flag alone
        // fails in both directions.
        continueWizard = row.continueAfter ? 0 : 1;
        // Queued before DialogBox because that call is modal and does not return until something
        // ends the dialog.
        seam::expectDialog("FIREMETHOD", [&](seam::DialogDriver &d) {
            d.click(IDC_METHOD_GAS);
            row.end(d);
        });
        int result = DialogBox("FIREMETHOD", nullptr, ProbeDialog);
        expectShown({"FIREMETHOD"});
        EXPECT_EQ(int(continueWizard), row.continueAfter);
        EXPECT_EQ(probeRuns, row.rulesRun);
        // The result is 0 for OK and for Cancel alike, so a caller can tell them apart only by
        // continueWizard.
        EXPECT_EQ(result, 0);
    }
}

TEST_F(ControlsTest, MessagesOtherThanOkAndCancelAreLeftToTheDefaultProcessing)
{
    struct Row {
        const char *name;
        unsigned message;
        WParam wParam;
        // True means that the procedure dealt with the message itself. WM_CLOSE is not handled
        // here, and yet the close box cancels in the test above, because the default processing
        // turns it into a cancel command.
        bool handled;
    } rows[] = {
        {"initialisation", WM_INITDIALOG, 0, true},
        {"click on a radio button", WM_COMMAND, IDC_METHOD_BLOWBACK, false},
        {"edit notification", WM_COMMAND, (0x0300u << 16) | IDC_AMMO_COUNT, false},
        {"paint", WM_PAINT, 0, false},
        {"close", WM_CLOSE, 0, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Neither OK, which stores 1, nor Cancel, which stores 0, could leave a 7, so any write to
        // the flag shows.
        continueWizard = 7;
        // Called directly and without a window, so these messages have to be answered without
        // using the dialog handle.
        EXPECT_EQ(wizardDialog(nullptr, row.message, row.wParam, 0, applyProbe), row.handled);
        EXPECT_EQ(int(continueWizard), 7);
        // Not reset between the rows, so a rule run by one message would fail the rows after it
        // too.
        EXPECT_EQ(probeRuns, 0);
    }
}
