// Dialogs built from templates, driven through the test seam on the real widgets: radio groups, check
// states, typed and pasted text in code page 1252, the ways a dialog ends, focus and tab order.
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

const DialogTemplate &scriptTemplate(const char *name)
{
    ParseError error;
    const ResourceScript *script = programResources(&error);
    if (!script)
        ADD_FAILURE() << "the resource script does not parse: line " << error.line << ": " << error.reason;
    static const DialogTemplate none;
    const DialogTemplate *found = script ? script->dialog(name) : nullptr;
    if (!found)
        ADD_FAILURE() << "no template " << name;
    return found ? *found : none;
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

// The classic rounding of a * b / c for positive numbers.
int mulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

// ---- radio groups and check states -------------------------------------------------------------------

TEST_F(DialogTest, RadioButtonsExcludeEachOtherOnlyWithinTheirGroupRange)
{
    struct Case {
        const char *name;
        const char *templateName;
        std::vector<int> clicks;
        std::vector<int> checked;
        std::vector<int> unchecked;
    };
    const Case cases[] = {
        {"one construction method at a time", "FIREARMFEATURES", {106, 108, 109}, {109}, {106, 107, 108}},
        {"the composite standard can be chosen too", "FIREARMFEATURES", {109, 107}, {107}, {106, 108, 109}},
        {"level, mounting and place are three groups", "TARGSEC", {102, 104, 109, 103}, {103, 104, 109}, {102, 105, 110}},
        {"leaving a button for another clears it", "TARGSEC", {105, 104, 110, 109}, {104, 109}, {105, 110}},
        {"nothing is chosen before a click", "TARGSEC", {}, {}, {102, 103, 104, 105, 109, 110}},
        {"clicking a chosen button keeps it", "FIREARMFEATURES", {108, 108}, {108}, {106, 107, 109}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        received.clear();
        std::vector<int> answers;
        onOk = [&](Handle dialog) {
            for (int id : row.checked)
                answers.push_back(static_cast<int>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0)));
            for (int id : row.unchecked)
                answers.push_back(static_cast<int>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0)));
        };
        seam::expectDialog(row.templateName, [&](seam::DialogDriver &driver) {
            for (int id : row.clicks)
                driver.click(id);
            driver.click(IDOK);
        });
        seam::runDialog(scriptTemplate(row.templateName), nullptr, recordingProc);
        std::vector<int> expected(row.checked.size(), BST_CHECKED);
        expected.insert(expected.end(), row.unchecked.size(), BST_UNCHECKED);
        EXPECT_EQ(answers, expected);
    }
}

TEST_F(DialogTest, CheckStateAnswersTheClassicNumbers)
{
    std::vector<LResult> answers;
    onOk = [&](Handle dialog) {
        answers.push_back(SendMessage(GetDlgItem(dialog, 110), BM_GETCHECK, 0, 0));   // ticked by a click
        answers.push_back(SendMessage(GetDlgItem(dialog, 112), BM_GETCHECK, 0, 0));   // never touched
        SendMessage(GetDlgItem(dialog, 112), BM_SETCHECK, BST_INDETERMINATE, 0);
        answers.push_back(SendMessage(GetDlgItem(dialog, 112), BM_GETCHECK, 0, 0));
        answers.push_back(SendMessage(GetDlgItem(dialog, 111), BM_GETCHECK, 0, 0));   // an edit
        answers.push_back(SendMessage(GetDlgItem(dialog, IDOK), BM_GETCHECK, 0, 0));  // a push button
        answers.push_back(SendMessage(GetDlgItem(dialog, 4711), BM_GETCHECK, 0, 0));  // no such control
    };
    seam::expectDialog("FIREARMFEATURES", [](seam::DialogDriver &driver) {
        driver.click(110);
        EXPECT_TRUE(driver.isChecked(110));
        driver.click(IDOK);
    });
    seam::runDialog(scriptTemplate("FIREARMFEATURES"), nullptr, recordingProc);
    EXPECT_EQ(answers, (std::vector<LResult>{BST_CHECKED, BST_UNCHECKED, BST_INDETERMINATE, 0, 0, 0}));
}

TEST_F(DialogTest, ClicksAreCommandsWithTheControlId)
{
    seam::expectDialog("TARGSEC", [](seam::DialogDriver &driver) {
        driver.click(101);
        driver.click(103);
        driver.click(108);
        driver.click(IDOK);
    });
    seam::runDialog(scriptTemplate("TARGSEC"), nullptr, recordingProc);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().message, WM_INITDIALOG);
    EXPECT_EQ(commands(), (std::vector<int>{101, 103, 108, IDOK}));
}

// ---- text -------------------------------------------------------------------------------------------------

TEST_F(DialogTest, WindowTextIsCodePage1252WithinTheRoomGiven)
{
    const std::string longText(400, 'x');
    struct Case {
        const char *name;
        std::string typed;
        bool paste;
        int room;
        std::string expected;
    };
    const Case cases[] = {
        {"euro sign is in the code page", "5€", false, 10, "5\x80"},
        {"a character the code page lacks", "日4", false, 10, "?4"},
        {"umlauts", "Läufe", false, 10, "L\xE4ufe"},
        {"room for one character", "45", false, 2, "4"},
        {"room for the terminator only", "45", false, 1, ""},
        {"a long text is not cut by the edit", longText, true, 1000, longText},
        {"a long text is cut by the room", longText, true, 301, std::string(300, 'x')},
        {"pasted text", "Anz. 12 ß", true, 20, "Anz. 12 \xDF"},
        {"empty field", "", false, 10, ""},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::string read;
        int count = -1;
        onOk = [&](Handle dialog) {
            std::vector<char> buffer(static_cast<std::size_t>(row.room) + 8, '#');
            count = GetWindowText(GetDlgItem(dialog, 8), buffer.data(), row.room);
            read.assign(buffer.data());
            EXPECT_EQ(buffer[static_cast<std::size_t>(row.room)], '#') << "wrote past the room";
        };
        seam::expectDialog("TESTDIALOG", [&](seam::DialogDriver &driver) {
            if (row.paste)
                driver.paste(8, row.typed);
            else
                driver.type(8, row.typed);
            driver.click(IDOK);
        });
        seam::runDialog(testTemplate(), nullptr, recordingProc);
        EXPECT_EQ(read, row.expected);
        EXPECT_EQ(count, static_cast<int>(row.expected.size()));
    }
}

TEST_F(DialogTest, WindowTextWithNoRoomCopiesNothing)
{
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(GetWindowText(nullptr, buffer, 4), 0);
    EXPECT_EQ(buffer[0], '\0');
    int count = -1;
    onOk = [&](Handle dialog) {
        buffer[0] = '#';
        count = GetWindowText(GetDlgItem(dialog, 8), buffer, 0);
    };
    seam::expectDialog("TESTDIALOG", [](seam::DialogDriver &driver) {
        driver.type(8, "abc");
        driver.click(IDOK);
    });
    seam::runDialog(testTemplate(), nullptr, recordingProc);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(buffer[0], '#');
}

// ---- ending a dialog -----------------------------------------------------------------------------------

// The other ways of ending a dialog are held for every backend in tests/platform/dialog_behaviour_test.cpp.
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

TEST_F(DialogTest, ButtonsShowTheStandardLabels)
{
    seam::expectDialog("ENDE", [](seam::DialogDriver &driver) {
        char ok[16], cancel[16];
        GetWindowText(GetDlgItem(driver.dialog, IDOK), ok, sizeof ok);
        GetWindowText(GetDlgItem(driver.dialog, IDCANCEL), cancel, sizeof cancel);
        EXPECT_STREQ(ok, "OK");
        EXPECT_STREQ(cancel, "Abbrechen");
        EXPECT_EQ(driver.caption(), "Programmende?");
        driver.click(IDOK);
    });
    seam::runDialog(scriptTemplate("ENDE"), nullptr, recordingProc);
}

TEST_F(DialogTest, EndDialogDuringInitialisationShowsNothing)
{
    const auto endAtOnce = [](Handle dialog, unsigned message, WParam, LParam) {
        if (message == WM_INITDIALOG)
            EndDialog(dialog, 42);
        return true;
    };
    EXPECT_EQ(seam::runDialog(testTemplate(), nullptr, endAtOnce), 42);
    EXPECT_TRUE(seam::shownDialogs().empty());
}

TEST_F(DialogTest, MissingTemplateReturnsMinusOneAtOnce)
{
    EXPECT_EQ(DialogBox("NOSUCHDIALOG", nullptr, recordingProc), -1);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(seam::shownDialogs().empty());
}

TEST_F(DialogTest, DialogBoxRunsTheTemplateOfTheScript)
{
    seam::expectDialog("CALHO", [](seam::DialogDriver &driver) {
        EXPECT_EQ(driver.templateName(), "CALHO");
        driver.pressEscape();
    });
    EXPECT_EQ(DialogBox("CALHO", nullptr, recordingProc), 100 + IDCANCEL);
    EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{"CALHO"});
}

TEST_F(DialogTest, TheSeamCancelsWhatNoTestExpects)
{
    const int result = seam::runDialog(scriptTemplate("ENDE"), nullptr, recordingProc);
    EXPECT_EQ(result, 100 + IDCANCEL);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"ENDE"});

    seam::reset();
    seam::expectDialog("ABOUT", [](seam::DialogDriver &driver) { driver.click(IDOK); });
    seam::runDialog(scriptTemplate("ENDE"), nullptr, recordingProc);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"ENDE (expected ABOUT)"});

    seam::reset();
    seam::onNextDialog([](seam::DialogDriver &driver) { driver.click(101); });
    seam::runDialog(scriptTemplate("FIREARMFEATURES"), nullptr, recordingProc);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"FIREARMFEATURES (left open by its action)"});

    // A procedure that ignores even Esc is ended by force.
    seam::reset();
    const auto stubborn = [](Handle, unsigned message, WParam, LParam) { return message == WM_INITDIALOG; };
    EXPECT_EQ(seam::runDialog(scriptTemplate("ENDE"), nullptr, stubborn), -1);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"ENDE"});
    seam::reset();
}

TEST_F(DialogTest, MessageBoxesAreRecordedAndAnswered)
{
    EXPECT_EQ(MessageBox(nullptr, "Can not Register Class", "Error ", MB_OK | MB_ICONSTOP), IDOK);
    const auto boxes = seam::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can not Register Class");
    EXPECT_EQ(boxes[0].caption, "Error ");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONSTOP);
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

TEST_F(DialogTest, FocusStartsOnTheFirstTabStopAndTabFollowsTemplateOrder)
{
    struct Case {
        const char *name;
        const char *templateName;
        std::vector<int> order;   // the focus at the start and after each Tab
    };
    const Case cases[] = {
        {"wizard dialog", "FIREARMFEATURES", {101, 105, 102, 103, 104, 106, 107, 108, 109, IDOK, 110, 111, 112, 113, 101}},
        {"exit dialog", "ENDE", {IDOK, IDCANCEL, IDOK}},
        {"controls without tab stop take no Tab focus", "TESTDIALOG", {5, 5, 8, 7, IDOK, 5}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<int> order;
        seam::expectDialog(row.templateName, [&](seam::DialogDriver &driver) {
            for (std::size_t i = 0; i < row.order.size(); ++i) {
                if (i > 0)
                    driver.pressKey(seam::Key::Tab);
                order.push_back(driver.focusedId());
            }
            driver.pressEscape();
        });
        const DialogTemplate t = std::string(row.templateName) == "TESTDIALOG" ? testTemplate() : scriptTemplate(row.templateName);
        seam::runDialog(t, nullptr, recordingProc);
        EXPECT_EQ(order, row.order);
    }
}

// The arrow keys pass over what cannot take the focus within a group: a disabled radio button and a
// text; and BM_SETCHECK moves a group's tab stop as a click does.
TEST_F(DialogTest, ArrowKeysPassOverDisabledButtonsAndTexts)
{
    DialogTemplate t;
    t.name = "ARROWS";
    t.caption = "Pfeiltasten";
    t.style = 0x80C80080;
    t.width = 160;
    t.height = 100;
    t.controls = {
        control("BorRadio", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 11, "Eins", 10, 10, 60, 10),
        control("BorRadio", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_DISABLED, 12, "Zwei", 10, 20, 60, 10),
        control("BorStatic", SS_LEFT, -1, "Text", 10, 30, 60, 8),
        control("BorRadio", BS_AUTORADIOBUTTON | WS_TABSTOP, 13, "Drei", 10, 40, 60, 10),
        control("BorBtn", BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, IDOK, "Button", 80, 70, 32, 20),
    };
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

TEST_F(DialogTest, FramesNeverHideTheControlsTheySurround)
{
    for (const char *name : {"FIREARMFEATURES", "TARGSEC", "ENDE", "ABOUT"}) {
        SCOPED_TRACE(name);
        seam::expectDialog(name, [&](seam::DialogDriver &driver) {
            for (const seam::ControlView &control : driver.controls())
                if (control.role != "frame" && control.role != "separator") {
                    EXPECT_TRUE(control.onTop) << control.role << " " << control.name;
                }
            driver.pressEscape();
        });
        seam::runDialog(scriptTemplate(name), nullptr, recordingProc);
    }
}

// ---- placement and ownership ------------------------------------------------------------------------------

LResult quietWindowProc(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(DialogTest, DialogIsPlacedFromTheOwnersClientAreaAndDisablesIt)
{
    WndClass windowClass;
    windowClass.className = "DialogOwner";
    windowClass.windowProc = quietWindowProc;
    windowClass.menuName = "Menu";
    std::string reason;
    ASSERT_TRUE(RegisterClass(windowClass, &reason)) << reason;
    Handle owner = CreateWindow("DialogOwner", "Besitzer", WS_OVERLAPPEDWINDOW, 120, 80, 600, 400, nullptr);
    ASSERT_NE(owner, nullptr);
    ShowWindow(owner, SW_SHOWNORMAL);

    bool ownerEnabledDuringDialog = true;
    seam::Rect frame, client;
    int baseX = 0, baseY = 0;
    seam::expectDialog("TARGSEC", [&](seam::DialogDriver &driver) {
        ownerEnabledDuringDialog = seam::isEnabled(owner);
        frame = driver.frame();
        client = driver.client();
        baseX = driver.baseUnitX();
        baseY = driver.baseUnitY();
        driver.pressEscape();
    });
    seam::runDialog(scriptTemplate("TARGSEC"), owner, recordingProc);
    EXPECT_FALSE(ownerEnabledDuringDialog);
    EXPECT_TRUE(seam::isEnabled(owner));
    // The template places the dialog's window; its size is that of the client area.
    const seam::Rect ownerClient = seam::clientArea(owner);
    EXPECT_EQ(frame.x, ownerClient.x + mulDiv(18, baseX, 4));
    EXPECT_EQ(frame.y, ownerClient.y + mulDiv(17, baseY, 8));
    EXPECT_EQ(client.width, mulDiv(165, baseX, 4));
    EXPECT_EQ(client.height, mulDiv(146, baseY, 8));
    DestroyWindow(owner);
}

} // namespace
