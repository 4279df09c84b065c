// What DialogBox and the calls that read a dialog promise on every backend, on the script's own templates
// through the test seam: radio groups, check states 0/1/2, the commands of clicks, GetWindowText's bytes
// and room, the standard button faces, ending during initialisation, a missing template, the owner, the
// seam's queue and message boxes.
#include "platform/platform.h"
#include "platform/backend_differences.h"
#include "platform/recording_dialog.h"
#include "platform/test_seam.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using recording::commands;
using recording::messages;
using recording::onOk;

// Drives dialogs through the test seam and checks what the Windows-style calls return and what the
// user would meet. A test usually sets onOk to read the controls, then calls run with an action
// that clicks, types or presses keys on the driver. The action has to end its dialog, and the
// readings are compared once run has returned. The lists commands and messages and the callback
// onOk are shared through the recording namespace, so a test sets onOk before the run that needs
// it. Tests of the seam itself, of missing templates and of ending at once call DialogBox
// directly.
int mulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

// Adds nothing to the fixture it derives from; it gives these tests their suite name.
class DialogContract : public recording::DialogFixture {};

// ---- radio groups, check states and commands -------------------------------------------------------------

TEST_F(DialogContract, RadioButtonsExcludeEachOtherOnlyWithinTheirGroupRange)
{
    // The ids in checked and unchecked are read back in that order, so both lists together fix the
    // order of the answers.
    struct Case {
        const char *name;
        const char *templateName;
        std::vector<int> clicks;
        std::vector<int> checked;
        std::vector<int> unchecked;
    };
    // In the third row the clicks 102, 104, 109, 103 fall into three groups. 103 clears 102 but
    // leaves 104 and 109, so 103, 104 and 109 stay chosen.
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
        std::vector<int> answers;
        // The callback captures this row and its answers by reference, so it is set anew for each
        // row before run.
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
        // Built in the same order as the readings: first one BST_CHECKED for each id in checked,
        // then one BST_UNCHECKED for each in unchecked. The third row expects 1 1 1 0 0 0.
        std::vector<int> expected(row.checked.size(), BST_CHECKED);
        expected.insert(expected.end(), row.unchecked.size(), BST_UNCHECKED);
        EXPECT_EQ(answers, expected);
    }
}

// The arrow keys move within a radio group and choose the automatic radio button they reach.
TEST_F(DialogContract, ArrowKeysChooseWithinTheRadioGroup)
{
    std::vector<int> answers;
    onOk = [&](Handle dialog) {
        for (int id : {IDC_CALIBER_1, IDC_CALIBER_2, IDC_CALIBER_3})
            answers.push_back(static_cast<int>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0)));
    };
    int focused = 0;
    // The click puts the choice on the first button and two presses of Down carry it to the third.
    // Focus is read before Enter, while the dialog is still open. Enter has to lead to the OK
    // command, because answers is filled in onOk and would otherwise stay empty.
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

TEST_F(DialogContract, CheckStateAnswersTheClassicNumbers)
{
    // Kept as LResult without a cast, so the full value that SendMessage returns is compared.
    std::vector<LResult> answers;
    onOk = [&](Handle dialog) {
        const auto check = [dialog](int id) { return SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0); };
        answers.push_back(check(110));   // ticked by a click
        answers.push_back(check(101));   // ticked by a click
        answers.push_back(check(102));   // ticked and unticked again
        answers.push_back(check(112));   // never touched
        // The third state, which the layer sets on any check box, ticked or not.
        SendMessage(GetDlgItem(dialog, 112), BM_SETCHECK, BST_INDETERMINATE, 0);
        // 101 was ticked by the click and 112 never was, so the pair covers setting the third
        // state from both starting points.
        SendMessage(GetDlgItem(dialog, 101), BM_SETCHECK, BST_INDETERMINATE, 0);
        answers.push_back(check(112));
        answers.push_back(check(101));
        answers.push_back(check(111));          // an edit
        answers.push_back(check(IDOK));         // a push button
        answers.push_back(check(IDC_STATIC));   // a text
        answers.push_back(check(4711));         // no such control
        // A null handle is answered with 0, the same as the lookup of an id that does not exist.
        answers.push_back(SendMessage(nullptr, BM_GETCHECK, 0, 0));
    };
    run("FIREARMFEATURES", [](seam::DialogDriver &driver) {
        driver.click(110);
        EXPECT_TRUE(driver.isChecked(110));
        // 102 is clicked twice, which ticks and unticks it, so its reading must equal that of a
        // box nobody touched.
        driver.click(101);
        driver.click(102);
        driver.click(102);
        EXPECT_FALSE(driver.isChecked(102));
        driver.click(IDOK);
    });
    // Eleven answers in the order they were pushed: four states left by the clicks, two third
    // states, then five zeros for an edit, a push button, a text, an unknown id and a null handle.
    EXPECT_EQ(answers, (std::vector<LResult>{BST_CHECKED, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED, BST_INDETERMINATE,
                                             BST_INDETERMINATE, 0, 0, 0, 0, 0}));
}

TEST_F(DialogContract, ClicksAreCommandsWithTheControlId)
{
    run("TARGSEC", [](seam::DialogDriver &driver) {
        driver.click(101);
        driver.click(103);
        driver.click(108);
        driver.click(IDOK);
    });
    // Calling front() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), WM_INITDIALOG);
    // The whole list is compared, so an additional or repeated command for one click would fail as
    // well as a missing one.
    EXPECT_EQ(commands, (std::vector<int>{101, 103, 108, IDOK}));
}

// ---- text -------------------------------------------------------------------------------------------------

TEST_F(DialogContract, WindowTextIsCodePage1252WithinTheRoomGiven)
{
    // Longer than the 32767 characters an edit takes before anyone lifts its limit: the fields have none.
    const std::string longText(40000, 'x');
    // typed is UTF-8 and expected holds code page 1252 bytes. room counts the terminator, so at
    // most room - 1 bytes of text come back.
    struct Case {
        const char *name;
        std::string typed;
        bool paste;
        int id;
        int room;
        std::string expected;
    };
    // The literal around the character outside the basic plane is split before "b" because a hex
    // escape takes every hex digit that follows, and b is one. Its four UTF-8 bytes become a
    // single question mark.
    const Case cases[] = {
        {"euro sign is in the code page", "5€", false, 111, 10, "5\x80"},
        {"umlauts and the euro sign", "Jürgen 5€", false, 111, 64, "J\xFCrgen 5\x80"},
        {"a character the code page lacks", "日4", false, 111, 10, "?4"},
        {"a letter code page 1252 lacks is a question mark, not its look-alike", "ł2ő", false, 111, 64, "?2?"},
        {"a character outside the basic plane is one question mark", "a\xF0\x9D\x84\x9E" "b", false, 111, 64, "a?b"},
        {"umlauts", "Läufe", false, 111, 10, "L\xE4ufe"},
        {"room for one character", "45", false, 111, 2, "4"},
        {"at most room - 1 bytes", "12345", false, 111, 4, "123"},
        {"room for the terminator only", "45", false, 111, 1, ""},
        {"a long text is not cut by the edit", longText, true, 111, 40001, longText},
        {"a long text is cut by the room", longText, true, 111, 33001, std::string(33000, 'x')},
        {"pasted text", "Anz. 12 ß", true, 111, 20, "Anz. 12 \xDF"},
        {"pasted into the other edit", "4ß", true, 113, 32, "4\xDF"},
        {"empty field", "", false, 111, 10, ""},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Neither starting value can pass for a result. Without them the row with the empty field
        // would pass even if the callback never ran.
        std::string read = "unread";
        int count = -1;
        onOk = [&](Handle dialog) {
            // Eight bytes beyond the room are filled with '#', so a write past the end lands in
            // memory the test owns and can be seen. With "45" and room 2 the buffer must read '4',
            // NUL, '#'.
            std::vector<char> buffer(static_cast<std::size_t>(row.room) + 8, '#');
            count = GetWindowText(GetDlgItem(dialog, row.id), buffer.data(), row.room);
            // A negative count is taken as 0, since the cast to size_t would turn it into a huge
            // length.
            read.assign(buffer.data(), static_cast<std::size_t>(count > 0 ? count : 0));
            EXPECT_EQ(buffer[static_cast<std::size_t>(count > 0 ? count : 0)], '\0');
            EXPECT_EQ(buffer[static_cast<std::size_t>(row.room)], '#') << "wrote past the room";
        };
        run("FIREARMFEATURES", [&](seam::DialogDriver &driver) {
            if (row.paste)
                driver.paste(row.id, row.typed);
            else
                driver.type(row.id, row.typed);
            driver.click(IDOK);
        });
        EXPECT_EQ(read, row.expected);
        // The count is in code page bytes without the terminator: "Jürgen 5€" is 12 bytes in UTF-8
        // but returns 9.
        EXPECT_EQ(count, static_cast<int>(row.expected.size()));
    }
}

// A one-line edit takes of a pasted text only what comes before its first line break or NUL, as Windows'
// EDIT does (the clipboard's text ends at a NUL), so that neither reaches what the program reads from it
// (and the data sheet's lines); what was typed around the caret stays.
TEST_F(DialogContract, APasteIntoAnEditKeepsWhatComesBeforeItsFirstLineBreakOrNul)
{
    struct Case {
        const char *name;
        std::string typed;
        std::string pasted;
        std::string expected;   // what comes of the paste, at the caret
    };
    // Strings with a NUL inside are built with an explicit length, because the constructor without
    // one stops at the first NUL. The literals are split after "\0" before digits, as "\034" would
    // be a single octal character; "\0" "34" has length 3.
    const Case cases[] = {
        {"a break at the front leaves nothing", "", "\nline2\r\nline3", ""},
        {"CR LF at the front", "", "\r\nX", ""},
        {"text before CR LF", "", "vorne\r\nhinten", "vorne"},
        {"text before LF", "", "vorne\nhinten\n", "vorne"},
        {"into what was typed, where the click put the caret", "abcdefgh", "34\r\n56", "34"},
        {"a NUL at the front leaves nothing", "", std::string("\0" "34", 3), ""},
        {"text before a NUL", "", std::string("12\0" "34", 5), "12"},
        {"a NUL before a line break", "", std::string("ab\0" "c\r\nd", 7), "ab"},
        {"a NUL into what was typed", "abcdefgh", std::string("34\0" "56", 5), "34"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::string read = "unread";
        onOk = [&](Handle dialog) {
            // 64 bytes hold the typed text together with the whole of any pasted text in the
            // table, so a paste that was not cut would show in full instead of being hidden by the
            // room.
            char buffer[64] = {};
            const int count = GetWindowText(GetDlgItem(dialog, 111), buffer, sizeof buffer);
            read.assign(buffer, static_cast<std::size_t>(count > 0 ? count : 0));
        };
        run("FIREARMFEATURES", [&](seam::DialogDriver &driver) {
            // Typing comes first so that the paste meets existing text. In the rows with nothing
            // typed the field is empty when the paste arrives.
            driver.type(111, row.typed);
            driver.paste(111, row.pasted);
            driver.click(IDOK);
        });
        // The test does not assume where the caret stands; it searches for the pasted part. An
        // empty expected part is found at 0, and the checks below then require the field to equal
        // what was typed.
        const std::size_t caret = read.find(row.expected);
        // Must stop here when nothing is found, since the position is used for cutting the string
        // below.
        ASSERT_NE(caret, std::string::npos) << read;
        EXPECT_EQ(read.size(), row.typed.size() + row.expected.size()) << read;
        // Takes the pasted part out again and expects the typed text unchanged. If the field reads
        // "abcd34efgh", the caret is 4, the size is 8 + 2, and "abcd" + "efgh" gives back the
        // original.
        EXPECT_EQ(read.substr(0, caret) + read.substr(caret + row.expected.size()), row.typed) << read;
    }
}

TEST_F(DialogContract, WindowTextWithNoRoomCopiesNothing)
{
    char buffer[4] = {'#', '#', '#', '#'};
    // A null window still gets a terminator written when there is room, so a caller can use the
    // buffer as an empty string.
    EXPECT_EQ(GetWindowText(nullptr, buffer, 4), 0);
    EXPECT_EQ(buffer[0], '\0');
    int count = -1;
    onOk = [&](Handle dialog) {
        // The call with the null window put a NUL here. The mark is set again so that the check at
        // the end can tell whether the call with room 0 wrote anything.
        buffer[0] = '#';
        count = GetWindowText(GetDlgItem(dialog, 111), buffer, 0);
    };
    run("FIREARMFEATURES", [](seam::DialogDriver &driver) {
        driver.type(111, "abc");
        driver.click(IDOK);
    });
    EXPECT_EQ(count, 0);
    EXPECT_EQ(buffer[0], '#');
}

TEST_F(DialogContract, ButtonsShowTheStandardLabels)
{
    run("ENDE", [](seam::DialogDriver &driver) {
        char ok[16], cancel[16];
        // Read inside the action through driver.dialog, while the dialog is open, so no onOk
        // callback is needed. The longer face, "Abbrechen", takes 10 bytes with its terminator and
        // fits in the 16.
        GetWindowText(GetDlgItem(driver.dialog, IDOK), ok, sizeof ok);
        GetWindowText(GetDlgItem(driver.dialog, IDCANCEL), cancel, sizeof cancel);
        EXPECT_STREQ(ok, "OK");
        EXPECT_STREQ(cancel, "Abbrechen");
        EXPECT_EQ(driver.caption(), "Programmende?");
        driver.click(IDOK);
    });
}

// ---- running and ending --------------------------------------------------------------------------------

TEST_F(DialogContract, EndDialogDuringInitialisationShowsNothing)
{
    // Answers true to each message but acts on WM_INITDIALOG alone. The value 42 passed to
    // EndDialog has to come back from DialogBox, and the dialog must not be listed as shown.
    const auto endAtOnce = [](Handle dialog, unsigned message, WParam, LParam) {
        if (message == WM_INITDIALOG)
            EndDialog(dialog, 42);
        return true;
    };
    EXPECT_EQ(DialogBox("ENDE", nullptr, endAtOnce), 42);
    EXPECT_TRUE(seam::shownDialogs().empty());
}

// An unknown name and a null name give the same -1. The empty message list shows that the dialog
// procedure was not called, not even for WM_INITDIALOG.
TEST_F(DialogContract, MissingTemplateReturnsMinusOneAtOnce)
{
    EXPECT_EQ(DialogBox("NOSUCHDIALOG", nullptr, recording::dialogProc), -1);
    EXPECT_EQ(DialogBox(nullptr, nullptr, recording::dialogProc), -1);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(seam::shownDialogs().empty());
}

TEST_F(DialogContract, DialogBoxRunsTheTemplateOfTheScript)
{
    run("CALHO", [](seam::DialogDriver &driver) {
        EXPECT_EQ(driver.templateName(), "CALHO");
        driver.pressEscape();
    });
    // Esc arrives at the procedure as the command IDCANCEL, the same id that a click on the cancel
    // button sends.
    EXPECT_EQ(commands, std::vector<int>{IDCANCEL});
    EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{"CALHO"});
}

TEST_F(DialogContract, TheSeamCancelsWhatNoTestExpects)
{
    // With no action queued, the seam cancels the dialog instead of waiting for a user, and notes
    // its name.
    EXPECT_EQ(DialogBox("ENDE", nullptr, recording::dialogProc), IDCANCEL);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"ENDE"});

    // Each part expects a list with exactly one entry, so the notes of the part before have to be
    // cleared first.
    seam::reset();
    seam::expectDialog("ABOUT", [](seam::DialogDriver &driver) { driver.click(IDOK); });
    // The queued action would click IDOK. The result IDCANCEL shows that it was not run on a
    // dialog with another name; the note gives both names.
    EXPECT_EQ(DialogBox("ENDE", nullptr, recording::dialogProc), IDCANCEL);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"ENDE (expected ABOUT)"});

    seam::reset();
    // onNextDialog queues an action without naming a dialog, so the note can complain only that
    // the dialog was left open. Clicking 101 changes a control but does not end the dialog.
    seam::onNextDialog([](seam::DialogDriver &driver) { driver.click(101); });
    EXPECT_EQ(DialogBox("FIREARMFEATURES", nullptr, recording::dialogProc), IDCANCEL);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"FIREARMFEATURES (left open by its action)"});

    seam::reset();
    // An action that does nothing is treated like one that clicked something else: the dialog is
    // cancelled and noted as left open, although its name was the expected one.
    seam::expectDialog("ENDE", [](seam::DialogDriver &) {});
    EXPECT_EQ(DialogBox("ENDE", nullptr, recording::dialogProc), IDCANCEL);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"ENDE (left open by its action)"});

    // A procedure that ignores even Esc is ended by force.
    seam::reset();
    const auto stubborn = [](Handle, unsigned message, WParam, LParam) { return message == WM_INITDIALOG; };
    // Because the procedure never calls EndDialog, no result of its own exists and DialogBox
    // returns -1. No action was queued, so the note is the plain name.
    EXPECT_EQ(DialogBox("ENDE", nullptr, stubborn), -1);
    EXPECT_EQ(seam::unexpectedDialogs(), std::vector<std::string>{"ENDE"});
    seam::reset();
}

TEST_F(DialogContract, MessageBoxesAreRecordedAndAnswered)
{
    // The trailing blank in the caption is deliberate test data: the records below must hold it
    // unchanged, along with the type bits.
    EXPECT_EQ(MessageBox(nullptr, "Can not Register Class", "Error ", MB_OK | MB_ICONSTOP), IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Datenblatt für Jürgen", "Fehler ", MB_OK | MB_ICONINFORMATION), IDOK);
    const std::vector<seam::ShownMessageBox> boxes = seam::shownMessageBoxes();
    // Both entries are indexed below, so a wrong number has to end the test here.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Can not Register Class");
    EXPECT_EQ(boxes[0].caption, "Error ");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(boxes[1].text, "Datenblatt für Jürgen");
    EXPECT_EQ(boxes[1].caption, "Fehler ");
    EXPECT_EQ(boxes[1].type, MB_OK | MB_ICONINFORMATION);
}

// ---- focus and the owner ---------------------------------------------------------------------------------

TEST_F(DialogContract, FocusStartsOnTheFirstTabStopAndTabFollowsTemplateOrder)
{
    // keys and modifiers run in parallel and must have the same length. order is one longer,
    // because it begins with the focus before the first key.
    struct Case {
        const char *name;
        const char *templateName;
        std::vector<seam::Key> keys;
        std::vector<unsigned> modifiers;
        std::vector<int> order;   // the focus at the start and after each key
    };
    using seam::Key;
    // Fourteen tabs give fifteen entries in the first row, and the last is 101 again, so the wrap
    // from the end to the start is covered. The order is that of the template, not of the ids: 105
    // comes before 102. In the second row the second Tab wraps from cancel to OK, and Shift+Tab
    // wraps back.
    const Case cases[] = {
        {"wizard dialog", "FIREARMFEATURES", std::vector<Key>(14, Key::Tab), std::vector<unsigned>(14, seam::NoModifier),
         {101, 105, 102, 103, 104, 106, 107, 108, 109, IDOK, 110, 111, 112, 113, 101}},
        {"exit dialog, and back", "ENDE", {Key::Tab, Key::Tab, Key::Tab}, {seam::NoModifier, seam::NoModifier, seam::ShiftModifier},
         {IDOK, IDCANCEL, IDOK, IDCANCEL}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<int> order;
        run(row.templateName, [&](seam::DialogDriver &driver) {
            // Taken before any key is sent, so it records where the dialog itself puts the focus.
            order.push_back(driver.focusedId());
            for (std::size_t i = 0; i < row.keys.size(); ++i) {
                driver.pressKey(row.keys[i], row.modifiers[i]);
                order.push_back(driver.focusedId());
            }
            driver.pressEscape();
        });
        EXPECT_EQ(order, row.order);
    }
}

// Leaves all messages to the default handling. The two tests that register a window class use it,
// as they need a procedure but no behaviour of their own.
LResult quietWindowProc(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

// A class that names a menu the program does not carry is refused with the reason, and no window of it
// can be made; the program's own menu registers.
TEST_F(DialogContract, RegisterClassRefusesAMenuTheProgramDoesNotCarry)
{
    WndClass windowClass;
    windowClass.className = "Varnholt ohne Menü";
    windowClass.windowProc = quietWindowProc;
    windowClass.menuName = "KeinMenue";
    std::string reason;
    EXPECT_FALSE(RegisterClass(windowClass, &reason));
    EXPECT_EQ(reason, "the program has no menu \"KeinMenue\"");
    // Creating a window is the check that the refused class was not registered under its name
    // after all.
    EXPECT_EQ(CreateWindow("Varnholt ohne Menü", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr), nullptr);
    // The reason is optional: with a null pointer the class is refused just the same and nothing
    // is written.
    EXPECT_FALSE(RegisterClass(windowClass, nullptr)) << "without room for the reason";
    // The same class name is used again with a menu that exists, so a refusal must not leave the
    // name taken.
    windowClass.menuName = "Menu";
    // Emptied because it still holds the earlier refusal, which would be printed as the cause if
    // this registration failed.
    reason.clear();
    EXPECT_TRUE(RegisterClass(windowClass, &reason)) << reason;
}

// The owner passed to DialogBox owns the dialog and takes no input while it runs; the template places
// the dialog from the owner's client area, in dialog units (the client area on Windows, the window on
// Qt: see backend_differences.h), and sizes its client area.
TEST_F(DialogContract, DialogIsPlacedFromTheOwnersClientAreaAndDisablesIt)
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
    UpdateWindow(owner);

    // Starts as the opposite of what is expected, so the check fails if the action never runs.
    bool ownerEnabledDuringDialog = true;
    Handle dialogOwner = nullptr;
    seam::Rect frame, client, ownerClient;
    int baseX = 0, baseY = 0;
    // Positions, units and the owner's state are copied out here because they belong to the
    // running dialog; the comparisons follow after it has closed.
    run("TARGSEC", [&](seam::DialogDriver &driver) {
        ownerEnabledDuringDialog = seam::isEnabled(owner);
        dialogOwner = seam::ownerOf(driver.dialog);
        frame = driver.frame();
        client = driver.client();
        ownerClient = seam::clientArea(owner);
        baseX = driver.baseUnitX();
        baseY = driver.baseUnitY();
        driver.pressEscape();
    }, owner);
    EXPECT_FALSE(ownerEnabledDuringDialog);
    // The owner has to take input again once DialogBox has returned; a window left disabled could
    // no longer be used.
    EXPECT_TRUE(seam::isEnabled(owner));
    EXPECT_EQ(dialogOwner, owner);
    // With base units of 0 the products below would all be 0 and the size checks would compare
    // against nothing useful.
    ASSERT_GT(baseX, 0);
    ASSERT_GT(baseY, 0);
    // TARGSEC stands at 18, 17 and measures 165 x 146 units.
    const seam::Rect placed = differences::templatePlacesTheClientArea() ? client : frame;
    // Four horizontal dialog units make one horizontal base unit, eight vertical ones a vertical
    // base unit, and mulDiv rounds to the nearest pixel. With a base unit of 7 the offset is (18 *
    // 7 + 2) / 4 = 32, where plain division would give 31.
    EXPECT_EQ(placed.x, ownerClient.x + mulDiv(18, baseX, 4));
    EXPECT_EQ(placed.y, ownerClient.y + mulDiv(17, baseY, 8));
    // The size is compared with the client area on every backend, unlike the position, which may
    // belong to the frame. A base unit of 7 gives (165 * 7 + 2) / 4 = 289 pixels.
    EXPECT_EQ(client.width, mulDiv(165, baseX, 4));
    EXPECT_EQ(client.height, mulDiv(146, baseY, 8));
    // The test created the owner itself and has to remove it; this comes last because the check
    // that it is enabled again needs the window.
    DestroyWindow(owner);
}

} // namespace
