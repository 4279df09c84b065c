// The Qt backend's dialogs from templates of our own, which only it can run: a non-default push button
// and Enter, repeated ids, controls without tab stops, three-state and manual radio buttons, the arrow
// keys past disabled buttons and texts, the groups made once the tree is read. What every backend
// promises is held in tests/platform/.
#include "platform/common/control_rules.h"
#include "platform/platform.h"
#include "platform/test_seam.h"
#include "platform/qt/test_seam_qt.h"
#include "rcscript/resource_script.h"
#include "resources/win_styles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// ---- a recording dialog procedure -------------------------------------------------------------------

struct Received {
    unsigned message;
    int id;
};

std::vector<Received> received;
// Runs while the dialog is still open, when OK arrives.
std::function<void(Handle)> onOk;
bool initResult = true;

bool recordingProc(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_INITDIALOG) {
        received.push_back({message, 0});
        return initResult;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        received.push_back({message, id});
        if (id == IDOK && onOk)
            onOk(dialog);
        if (id == IDOK || id == IDCANCEL || id == 7) {
            EndDialog(dialog, 100 + id);
            return true;
        }
    }
    return false;
}

std::vector<int> commands()
{
    std::vector<int> ids;
    for (const Received &r : received)
        if (r.message == WM_COMMAND)
            ids.push_back(r.id);
    return ids;
}

ControlTemplate control(const char *className, std::uint32_t style, int id, const char *text, int x, int y, int w,
                        int h)
{
    ControlTemplate c;
    c.className = className;
    c.style = style;
    c.id = id;
    c.text = text;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    return c;
}

// A dialog of our own, 160 x 100 units with a caption, of these controls.
DialogTemplate smallTemplate(const char *name, const char *caption, std::vector<ControlTemplate> controls)
{
    DialogTemplate t;
    t.name = name;
    t.caption = caption;
    t.style = 0x80C80080;
    t.width = 160;
    t.height = 100;
    t.controls = std::move(controls);
    return t;
}

// A small dialog of our own: a repeated id, a push button that is not the default, an edit and a
// check box without tab stops.
DialogTemplate testTemplate()
{
    DialogTemplate t;
    t.name = "TESTDIALOG";
    t.caption = "Prüfdialog";
    t.style = 0x80C80080;
    t.x = 10;
    t.y = 12;
    t.width = 200;
    t.height = 120;
    t.controls = {
        control("BorCheck", BS_AUTOCHECKBOX | WS_TABSTOP, 5, "&Erster", 10, 10, 60, 10),
        control("BorRadio", BS_AUTORADIOBUTTON | WS_TABSTOP, 5, "Zweiter", 10, 22, 60, 10),
        control("BorCheck", BS_AUTOCHECKBOX, 6, "Ohne Tabstopp", 10, 34, 80, 10),
        control("BorStatic", SS_LEFT, -1, "Anz. Läufe", 10, 50, 40, 8),
        control("EDIT", WS_BORDER | WS_TABSTOP, 8, "", 55, 48, 60, 12),
        control("EDIT", WS_BORDER, 9, "", 120, 48, 60, 12),
        control("BorBtn", BS_PUSHBUTTON | WS_TABSTOP, 7, "&Weiter", 10, 90, 50, 20),
        control("BorBtn", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, "Button", 80, 90, 32, 20),
    };
    return t;
}

class DialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        seam::reset();
        received.clear();
        onOk = nullptr;
        initResult = true;
    }
    void TearDown() override
    {
        EXPECT_TRUE(seam::unexpectedDialogs().empty()) << seam::unexpectedDialogs().front();
        EXPECT_EQ(seam::pendingActions(), 0);
        onOk = nullptr;
    }
};

const seam::ControlView *view(const std::vector<seam::ControlView> &views, int id)
{
    for (const seam::ControlView &v : views)
        if (v.id == id)
            return &v;
    return nullptr;
}

// What every backend promises about dialogs is held in tests/platform/; here what needs a template of
// our own, which only this backend can run.
TEST_F(DialogTest, EnterPressesTheFocusedPushButton)
{
    received.clear();
    seam::expectDialog("TESTDIALOG", [](seam::DialogDriver &d) {
        d.click(9);
        d.pressKey(seam::Key::Tab);
        d.pressEnter();
    });
    const int result = seam::runDialog(testTemplate(), nullptr, recordingProc);
    EXPECT_EQ(commands(), std::vector<int>{7});
    EXPECT_EQ(result, 100 + 7);
}

// ---- controls, focus and tab order --------------------------------------------------------------------

TEST_F(DialogTest, TheFirstControlWinsWhereIdsRepeat)
{
    seam::expectDialog("TESTDIALOG", [](seam::DialogDriver &driver) {
        char text[16];
        GetWindowText(GetDlgItem(driver.dialog, 5), text, sizeof text);
        EXPECT_STREQ(text, "&Erster");
        driver.click(5);   // the check box, not the radio button of the same id
        EXPECT_EQ(SendMessage(GetDlgItem(driver.dialog, 5), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(view(driver.controls(), 5)->role, "check box");
        EXPECT_EQ(GetDlgItem(driver.dialog, 4711), nullptr);
        driver.click(IDOK);
    });
    seam::runDialog(testTemplate(), nullptr, recordingProc);
}

TEST_F(DialogTest, ControlsWithoutATabStopTakeNoTabFocus)
{
    std::vector<int> order;
    seam::expectDialog("TESTDIALOG", [&](seam::DialogDriver &driver) {
        order.push_back(driver.focusedId());
        for (int i = 0; i < 5; ++i) {
            driver.pressKey(seam::Key::Tab);
            order.push_back(driver.focusedId());
        }
        driver.pressEscape();
    });
    seam::runDialog(testTemplate(), nullptr, recordingProc);
    EXPECT_EQ(order, (std::vector<int>{5, 5, 8, 7, IDOK, 5}));
}

// A BS_3STATE or BS_AUTO3STATE button is a check box, as the Windows dialog manager makes it, with the
// third state; a "BorRadio" of BS_RADIOBUTTON is a radio button that the arrow keys do not choose.
TEST_F(DialogTest, ThreeStateButtonsAreCheckBoxesAndManualRadioButtonsStayUnchosen)
{
    const DialogTemplate t = smallTemplate("THREESTATE", "Drei Zustände", {
        control("BorBtn", platform::common::buttonThreeState | WS_TABSTOP, 21, "Dreifach", 10, 10, 60, 10),
        control("BUTTON", platform::common::buttonAutoThreeState | WS_TABSTOP, 22, "Automatisch", 10, 22, 60, 10),
        control("BorRadio", BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, 23, "Eins", 10, 34, 60, 10),
        control("BorRadio", BS_RADIOBUTTON | WS_TABSTOP, 24, "Zwei", 10, 46, 60, 10),
        control("BorBtn", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, IDOK, "Button", 80, 70, 32, 20),
    });
    std::vector<std::string> roles;
    LResult third = -1;
    bool radioChosen = true;
    int focusAfterDown = 0;
    seam::expectDialog("THREESTATE", [&](seam::DialogDriver &driver) {
        for (int id : {21, 22, 23})
            roles.push_back(view(driver.controls(), id)->role);
        SendMessage(GetDlgItem(driver.dialog, 21), BM_SETCHECK, BST_INDETERMINATE, 0);
        third = SendMessage(GetDlgItem(driver.dialog, 21), BM_GETCHECK, 0, 0);
        driver.click(23);
        driver.pressKey(seam::Key::Down);
        focusAfterDown = driver.focusedId();
        radioChosen = driver.isChecked(24);
        driver.pressEscape();
    });
    seam::runDialog(t, nullptr, recordingProc);
    EXPECT_EQ(roles, (std::vector<std::string>{"check box", "check box", "radio button"}));
    EXPECT_EQ(third, BST_INDETERMINATE);
    EXPECT_EQ(focusAfterDown, 24);
    EXPECT_FALSE(radioChosen);
}

// The arrow keys pass over what cannot take the focus within a group: a disabled radio button and a
// text; and BM_SETCHECK moves a group's tab stop as a click does.
TEST_F(DialogTest, ArrowKeysPassOverDisabledButtonsAndTexts)
{
    const DialogTemplate t = smallTemplate("ARROWS", "Pfeiltasten", {
        control("BorRadio", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 11, "Eins", 10, 10, 60, 10),
        control("BorRadio", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_DISABLED, 12, "Zwei", 10, 20, 60, 10),
        control("BorStatic", SS_LEFT, -1, "Text", 10, 30, 60, 8),
        control("BorRadio", BS_AUTORADIOBUTTON | WS_TABSTOP, 13, "Drei", 10, 40, 60, 10),
        control("BorBtn", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, IDOK, "Button", 80, 70, 32, 20),
    });
    std::vector<int> focus;
    bool tabSkipsUnchecked = false;
    seam::expectDialog("ARROWS", [&](seam::DialogDriver &driver) {
        focus.push_back(driver.focusedId());
        for (seam::Key key : {seam::Key::Down, seam::Key::Down, seam::Key::Up}) {
            driver.pressKey(key);
            focus.push_back(driver.focusedId());
        }
        // Checked by the procedure's own call, the first button is the group's one tab stop.
        SendMessage(GetDlgItem(driver.dialog, 11), BM_SETCHECK, BST_CHECKED, 0);
        driver.pressKey(seam::Key::Tab);
        driver.pressKey(seam::Key::Tab, seam::ShiftModifier);
        tabSkipsUnchecked = driver.focusedId() == 11 && !driver.isChecked(13);
        driver.pressEscape();
    });
    seam::runDialog(t, nullptr, recordingProc);
    EXPECT_EQ(focus, (std::vector<int>{11, 13, 11, 13}));
    EXPECT_EQ(commands(), (std::vector<int>{13, 11, 13, IDCANCEL}));
    EXPECT_TRUE(tabSkipsUnchecked);
}

// A dialog makes its groups for a screen reader only once its tree is read, moving every control into its
// group's container while the dialog is open: the keyboard stays where it was, and Tab, the arrow keys and
// a click go on as in a dialog whose tree is never read.
TEST_F(DialogTest, ReadingTheTreeOfAnOpenDialogLeavesItsFocusKeysAndClicksAsTheyWere)
{
    const seam::TemplateView shape = seam::dialogTemplate("FIREARMFEATURES");
    int box = 0;
    for (const platform::common::Control &c : shape.controls)
        if (!box && platform::common::controlKind(c.className, c.style) == platform::common::ControlKind::CheckBox)
            box = c.id;
    ASSERT_NE(box, 0);
    struct Run {
        std::vector<int> focus;   // after each key
        bool focusKeptByReading = true;
        std::size_t groups = 0;
        bool boxChecked = false;
    };
    auto run = [&](bool readTree) {
        Run r;
        received.clear();
        seam::expectDialog("FIREARMFEATURES", [&](seam::DialogDriver &driver) {
            for (int i = 0; i < 3; ++i) {
                driver.pressKey(seam::Key::Tab);
                r.focus.push_back(driver.focusedId());
            }
            if (readTree) {
                const int before = driver.focusedId();
                r.groups = driver.groups().size();
                r.focusKeptByReading = driver.focusedId() == before;
            }
            for (seam::Key key : {seam::Key::Tab, seam::Key::Tab, seam::Key::Down, seam::Key::Down, seam::Key::Tab,
                                  seam::Key::Tab, seam::Key::Tab}) {
                driver.pressKey(key);
                r.focus.push_back(driver.focusedId());
            }
            driver.click(box);
            r.boxChecked = driver.isChecked(box);
            driver.pressEscape();
        });
        DialogBox("FIREARMFEATURES", nullptr, recordingProc);
        return std::pair(r, commands());
    };
    const auto [unread, unreadCommands] = run(false);
    const auto [read, readCommands] = run(true);
    EXPECT_GT(read.groups, 0u);
    EXPECT_TRUE(read.focusKeptByReading);
    EXPECT_EQ(read.focus, unread.focus);
    EXPECT_EQ(readCommands, unreadCommands);
    EXPECT_TRUE(read.boxChecked);
    EXPECT_TRUE(unread.boxChecked);
}

} // namespace
