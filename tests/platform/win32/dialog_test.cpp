// The Win32 backend's dialogs: the templates compiled into the program, run by the system's dialog
// manager through the test seam: radio groups, check states, the ways of ending a dialog, the code page
// 1252 view of texts, the custom-control classes and the owner.
#include "platform/win32/win32_api.h"

#include "platform/test_seam.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<int> received;                 // the commands the procedure got, in order
std::function<void(Handle)> onOk;          // what the procedure reads when OK comes

bool recordingProc(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_INITDIALOG)
        return true;
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return false;   // an edit's notifications are no commands
    const int id = LOWORD(wParam);
    received.push_back(id);
    if (id == IDOK && onOk)
        onOk(dialog);
    if (id == IDOK || id == IDCANCEL)
        EndDialog(dialog, id);
    return true;
}

class Win32DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seam::reset();
        received.clear();
        onOk = nullptr;
    }
    void TearDown() override
    {
        EXPECT_TRUE(seam::unexpectedDialogs().empty())
            << "unexpected: " << (seam::unexpectedDialogs().empty() ? "" : seam::unexpectedDialogs()[0]);
        EXPECT_EQ(seam::pendingActions(), 0);
        onOk = nullptr;
        seam::reset();
    }

    // Runs the template with the action and answers DialogBox's result.
    int run(const char *templateName, seam::DialogAction action, Handle owner = nullptr)
    {
        seam::expectDialog(templateName, std::move(action));
        return DialogBox(templateName, owner, recordingProc);
    }
};

TEST_F(Win32DialogTest, RadioButtonsExcludeEachOtherOnlyWithinTheirGroupRange)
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
        {"level, mounting and place are three groups", "TARGSEC", {102, 104, 109, 103}, {103, 104, 109}, {102, 105, 110}},
        {"leaving a button for another clears it", "TARGSEC", {105, 104, 110, 109}, {104, 109}, {105, 110}},
        {"nothing is chosen before a click", "TARGSEC", {}, {}, {102, 103, 104, 105, 109, 110}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<int> answers;
        onOk = [&](Handle dialog) {
            for (int id : row.checked)
                answers.push_back(static_cast<int>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0)));
            for (int id : row.unchecked)
                answers.push_back(static_cast<int>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0)));
        };
        run(row.templateName, [&](seam::DialogDriver &driver) {
            for (int id : row.clicks)
                driver.click(id);
            driver.click(IDOK);
        });
        std::vector<int> expected(row.checked.size(), BST_CHECKED);
        expected.insert(expected.end(), row.unchecked.size(), BST_UNCHECKED);
        EXPECT_EQ(answers, expected);
    }
}

// The arrow keys move within a radio group and choose the automatic radio button they reach.
TEST_F(Win32DialogTest, ArrowKeysChooseWithinTheRadioGroup)
{
    std::vector<int> answers;
    onOk = [&](Handle dialog) {
        for (int id : {IDC_CALIBER_1, IDC_CALIBER_2, IDC_CALIBER_3})
            answers.push_back(static_cast<int>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0)));
    };
    int focused = 0;
    run("CALLP", [&](seam::DialogDriver &d) {
        d.click(IDC_CALIBER_1);
        d.pressKey(seam::Key::Down);
        d.pressKey(seam::Key::Down);
        focused = d.focusedId();
        d.pressEnter();
    });
    EXPECT_EQ(focused, IDC_CALIBER_3);
    EXPECT_EQ(answers, (std::vector<int>{BST_UNCHECKED, BST_UNCHECKED, BST_CHECKED}));
}

TEST_F(Win32DialogTest, CheckStateAnswersTheClassicNumbers)
{
    std::vector<int> answers;
    onOk = [&](Handle dialog) {
        Handle box = GetDlgItem(dialog, 101);
        answers.push_back(static_cast<int>(SendMessage(box, BM_GETCHECK, 0, 0)));
        answers.push_back(static_cast<int>(SendMessage(GetDlgItem(dialog, 102), BM_GETCHECK, 0, 0)));
        // The third state, which the layer sets on any check box.
        SendMessage(box, BM_SETCHECK, BST_INDETERMINATE, 0);
        answers.push_back(static_cast<int>(SendMessage(box, BM_GETCHECK, 0, 0)));
        answers.push_back(static_cast<int>(SendMessage(GetDlgItem(dialog, IDC_STATIC), BM_GETCHECK, 0, 0)));
        answers.push_back(static_cast<int>(SendMessage(nullptr, BM_GETCHECK, 0, 0)));
    };
    run("FIREARMFEATURES", [](seam::DialogDriver &d) {
        d.click(101);
        d.click(102);
        d.click(102);
        d.click(IDOK);
    });
    EXPECT_EQ(answers, (std::vector<int>{BST_CHECKED, BST_UNCHECKED, BST_INDETERMINATE, 0, 0}));
}

TEST_F(Win32DialogTest, WindowTextIsCodePage1252WithinTheRoomGiven)
{
    struct Case {
        const char *name;
        const char *typed;
        int room;
        std::string expected;
    };
    const Case cases[] = {
        {"umlauts and the euro sign", "Jürgen 5€", 64, "J\xFCrgen 5\x80"},
        {"a letter code page 1252 lacks is a question mark, not its look-alike", "ł2ő", 64, "?2?"},
        {"a character outside the basic plane is one question mark", "a\xF0\x9D\x84\x9E" "b", 64, "a?b"},
        {"at most room - 1 bytes", "12345", 4, "123"},
        {"room 1 holds the terminator only", "12345", 1, ""},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::string read = "unread";
        int count = -1;
        onOk = [&](Handle dialog) {
            char buffer[64];
            std::fill(buffer, buffer + 64, 'x');
            count = GetWindowText(GetDlgItem(dialog, 111), buffer, row.room);
            read.assign(buffer, static_cast<std::size_t>(count > 0 ? count : 0));
            EXPECT_EQ(buffer[count > 0 ? count : 0], '\0');
        };
        run("FIREARMFEATURES", [&](seam::DialogDriver &d) {
            d.type(111, row.typed);
            d.click(IDOK);
        });
        EXPECT_EQ(read, row.expected);
        EXPECT_EQ(count, static_cast<int>(row.expected.size()));
    }
}

TEST_F(Win32DialogTest, PastedTextArrivesInTheEdit)
{
    std::string read;
    onOk = [&](Handle dialog) {
        char buffer[32];
        read.assign(buffer, static_cast<std::size_t>(GetWindowText(GetDlgItem(dialog, 113), buffer, 32)));
    };
    run("FIREARMFEATURES", [](seam::DialogDriver &d) {
        d.paste(113, "4ß");
        d.click(IDOK);
    });
    EXPECT_EQ(read, "4\xDF");
}

// The template's classes are ours, superclasses that keep the template's BS_ styles, and the standard
// OK and Cancel buttons carry their labels whatever the template's text is.
TEST_F(Win32DialogTest, ControlsAreOfTheTemplatesClassesWithTheirStyles)
{
    struct Expected {
        int id;
        const wchar_t *className;
        LONG type;
        const char *text;
    };
    std::vector<std::string> problems;
    auto check = [&problems](HWND dialog, const Expected &e) {
        HWND control = GetDlgItem(dialog, e.id);
        wchar_t name[32] = {};
        GetClassNameW(control, name, 32);
        if (std::wstring(name) != e.className)
            problems.push_back(std::to_string(e.id) + ": class " + platform::utf8(name));
        if (e.type >= 0 && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) != e.type)
            problems.push_back(std::to_string(e.id) + ": style " + std::to_string(GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK));
        if (e.text && platform::utf8(platform::windowText(control)) != e.text)
            problems.push_back(std::to_string(e.id) + ": text " + platform::utf8(platform::windowText(control)));
    };
    std::wstring dialogClass;
    run("FIREARMFEATURES", [&](seam::DialogDriver &d) {
        HWND dialog = platform::hwnd(d.dialog);
        wchar_t name[32] = {};
        GetClassNameW(dialog, name, 32);
        dialogClass = name;
        check(dialog, {101, L"BorCheck", BS_AUTOCHECKBOX, "Aufsatz"});
        check(dialog, {106, L"BorRadio", BS_AUTORADIOBUTTON, nullptr});
        check(dialog, {IDOK, L"BorBtn", BS_DEFPUSHBUTTON, "OK"});
        check(dialog, {111, L"Edit", -1, nullptr});
        d.click(IDOK);
    });
    run("ENDE", [&](seam::DialogDriver &d) {
        HWND dialog = platform::hwnd(d.dialog);
        check(dialog, {IDOK, L"BorBtn", -1, "OK"});
        check(dialog, {IDCANCEL, L"BorBtn", -1, "Abbrechen"});
        check(dialog, {IDC_EXIT_FRAME, L"BorShade", -1, nullptr});
        d.pressEscape();
    });
    EXPECT_EQ(dialogClass, L"bordlg");
    EXPECT_EQ(problems, std::vector<std::string>{});

    WNDCLASSEXW dialogInfo{};
    dialogInfo.cbSize = sizeof dialogInfo;
    ASSERT_TRUE(GetClassInfoExW(platform::instance(), L"bordlg", &dialogInfo));
    EXPECT_GE(dialogInfo.cbWndExtra, DLGWINDOWEXTRA);
}

// A "BorRadio" or "BorCheck" whose style names no radio or check button is an automatic one all the same.
TEST_F(Win32DialogTest, RadioAndCheckClassesAreAutomaticWhateverTheirStyle)
{
    LONG radioType = -1, checkType = -1;
    run("ENDE", [&](seam::DialogDriver &d) {
        HWND dialog = platform::hwnd(d.dialog);
        HWND radio = CreateWindowExW(0, L"BorRadio", L"r", WS_CHILD | BS_PUSHBUTTON, 0, 0, 10, 10, dialog, nullptr,
                                     platform::instance(), nullptr);
        HWND check = CreateWindowExW(0, L"BorCheck", L"c", WS_CHILD | BS_GROUPBOX, 0, 0, 10, 10, dialog, nullptr,
                                     platform::instance(), nullptr);
        radioType = GetWindowLongW(radio, GWL_STYLE) & BS_TYPEMASK;
        checkType = GetWindowLongW(check, GWL_STYLE) & BS_TYPEMASK;
        DestroyWindow(radio);
        DestroyWindow(check);
        d.pressEscape();
    });
    EXPECT_EQ(radioType, BS_AUTORADIOBUTTON);
    EXPECT_EQ(checkType, BS_AUTOCHECKBOX);
}

TEST_F(Win32DialogTest, FocusStartsOnTheFirstTabStopAndTabFollowsTemplateOrder)
{
    std::vector<int> seen;
    run("ENDE", [&](seam::DialogDriver &d) {
        seen.push_back(d.focusedId());
        d.pressKey(seam::Key::Tab);
        seen.push_back(d.focusedId());
        d.pressKey(seam::Key::Tab);
        seen.push_back(d.focusedId());
        d.pressKey(seam::Key::Tab, seam::ShiftModifier);
        seen.push_back(d.focusedId());
        d.pressEscape();
    });
    EXPECT_EQ(seen, (std::vector<int>{IDOK, IDCANCEL, IDOK, IDCANCEL}));
}

TEST_F(Win32DialogTest, DialogIsPlacedFromTheOwnersClientAreaAndDisablesIt)
{
    WndClass ownerClass;
    ownerClass.className = "Varnholt test owner";
    ownerClass.windowProc = [](Handle w, unsigned m, WParam wp, LParam lp) { return DefWindowProc(w, m, wp, lp); };
    std::string reason;
    ASSERT_TRUE(RegisterClass(ownerClass, &reason)) << reason;
    Handle owner = CreateWindow("Varnholt test owner", "Besitzer", WS_OVERLAPPEDWINDOW, 100, 100, 550, 450, nullptr);
    ASSERT_NE(owner, nullptr);
    ShowWindow(owner, SW_SHOWNORMAL);
    UpdateWindow(owner);

    bool ownerEnabled = true;
    HWND dialogOwner = nullptr;
    seam::Rect client, ownerClient;
    int unitX = 0, unitY = 0;
    run("ENDE", [&](seam::DialogDriver &d) {
        ownerEnabled = seam::isEnabled(owner);
        dialogOwner = GetWindow(platform::hwnd(d.dialog), GW_OWNER);
        client = d.client();
        ownerClient = seam::clientArea(owner);
        unitX = d.baseUnitX();
        unitY = d.baseUnitY();
        d.pressEscape();
    }, owner);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(seam::isEnabled(owner));
    EXPECT_EQ(dialogOwner, platform::hwnd(owner));
    // 18,18 dialog units from the owner's client area to the dialog's own client area.
    EXPECT_GT(unitX, 0);
    EXPECT_GT(unitY, 0);
    EXPECT_EQ(client.x, ownerClient.x + MulDiv(18, unitX, 4));
    EXPECT_EQ(client.y, ownerClient.y + MulDiv(18, unitY, 8));
    DestroyWindow(owner);
    UnregisterClassW(L"Varnholt test owner", platform::instance());
}

TEST_F(Win32DialogTest, MissingTemplateReturnsMinusOneAtOnce)
{
    EXPECT_EQ(DialogBox("NOSUCHDIALOG", nullptr, recordingProc), -1);
    EXPECT_TRUE(seam::shownDialogs().empty());
}

TEST_F(Win32DialogTest, TheSeamCancelsWhatNoTestExpects)
{
    EXPECT_EQ(DialogBox("ENDE", nullptr, recordingProc), IDCANCEL);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"ENDE"});
    seam::reset();
    seam::expectDialog("CALLP", [](seam::DialogDriver &d) { d.click(IDOK); });
    EXPECT_EQ(DialogBox("ENDE", nullptr, recordingProc), IDCANCEL);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"ENDE (expected CALLP)"});
    seam::reset();
    seam::expectDialog("ENDE", [](seam::DialogDriver &) {});
    EXPECT_EQ(DialogBox("ENDE", nullptr, recordingProc), IDCANCEL);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"ENDE (left open by its action)"});
    seam::reset();
}

TEST_F(Win32DialogTest, MessageBoxesAreRecordedAndAnswered)
{
    EXPECT_EQ(MessageBox(nullptr, "Datenblatt für Jürgen", "Fehler ", MB_OK | MB_ICONSTOP), IDOK);
    const std::vector<seam::ShownMessageBox> boxes = seam::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Datenblatt für Jürgen");
    EXPECT_EQ(boxes[0].caption, "Fehler ");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONSTOP);
}

} // namespace
