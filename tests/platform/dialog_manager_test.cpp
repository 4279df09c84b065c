// The dialog manager's rules as plain functions (platform/common/dialog_manager.h): groups, the Tab walk,
// the arrow keys, Enter and Esc, the first focus and BM_SETCHECK, on small dialogs made to show each
// rule's edges. keyboard_test.cpp holds every backend to them with real keys on the program's templates.
#include "platform/common/dialog_manager.h"

#include "platform/common/control_rules.h"
#include "resources/resource_ids.h"
#include "resources/win_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::common::DialogItem;
using platform::common::DialogKey;
using platform::common::ItemRange;
using platform::common::KeyAnswer;
using platform::common::noItem;

// Feeds hand-built lists of DialogItem to the dialog rules and compares each result with the
// expected one. A control is known by its index in the list, and noItem stands for no control,
// both as the starting point of a walk and as its result. Many expectations are read off the
// shared sample() list, so adding, moving or restyling an entry there changes what the rows must
// say. Small helpers build the entries and the expected key answers, and a test that needs another
// state copies the sample and changes the copy.
constexpr std::uint32_t tabStop = WS_TABSTOP;
constexpr std::uint32_t group = WS_GROUP;

// Sets the first three fields and leaves the rest at their defaults; the tables rely on a plain
// item() being shown, enabled and unchecked. Several entries may share the fallback id IDC_STATIC,
// because the rules name a control by its index and not by its id.
DialogItem item(const char *className, std::uint32_t style, int id = IDC_STATIC)
{
    return DialogItem{className, style, id};
}

// Takes the control by value, so the change lands on a copy that is handed back. That lets this
// helper and the two after it wrap an item() call directly inside a list.
DialogItem hidden(DialogItem control)
{
    control.visible = false;
    return control;
}

DialogItem disabled(DialogItem control)
{
    control.enabled = false;
    return control;
}

DialogItem checked(DialogItem control)
{
    control.checked = true;
    return control;
}

// A dialog with every kind of control the rules treat apart. Its first group has no WS_GROUP flag on
// its first control and reaches from 0 to 4; the second runs from 5 to 9, the third from 10 to the end.
const std::vector<DialogItem> &sample()
{
    // Built once, on the first call, and then shared by reference, so the tables may keep
    // references to it. Items 2, 7 and 8 have WS_TABSTOP although they cannot take the focus: a
    // walk that looked at the flag alone would go from 5 to 7, where the right answer is 9.
    static const std::vector<DialogItem> items = {
        item("BorRadio", BS_AUTORADIOBUTTON | tabStop, 11),        // 0
        item("BorRadio", BS_AUTORADIOBUTTON | tabStop, 12),        // 1
        item("BorStatic", SS_LEFT | tabStop),                      // 2  a text never takes the focus
        item("BorShade", SHADE_FRAME),                             // 3
        item("EDIT", ES_LEFT | WS_BORDER | tabStop, 13),           // 4
        item("BorCheck", BS_AUTOCHECKBOX | group | tabStop, 21),   // 5
        item("BorShade", SHADE_HLINE),                             // 6
        disabled(item("BorCheck", BS_AUTOCHECKBOX | tabStop, 22)), // 7
        hidden(item("BorCheck", BS_AUTOCHECKBOX | tabStop, 23)),   // 8
        item("BorBtn", BS_DEFPUSHBUTTON | tabStop, IDOK),          // 9
        item("BorStatic", SS_LEFT | group),                        // 10
        item("BorRadio", BS_AUTORADIOBUTTON | tabStop, 31),        // 11
        item("BUTTON", BS_RADIOBUTTON, 32),                        // 12 a radio button that stays manual
        checked(item("BorRadio", BS_AUTORADIOBUTTON, 33)),         // 13
        item("BorBtn", BS_PUSHBUTTON, IDCANCEL),                   // 14 no tab stop
        item("BorShade", SHADE_VLINE),                             // 15
    };
    return items;
}

TEST(DialogManager, AGroupBeginsAtTheFirstControlOrAtOneWithWsGroup)
{
    // The end of a range is one past its last control, so {0, 5} holds items 0 to 4. The rows ask
    // at the first, a middle or the last item of a group, and the flagged items 5 and 10 must
    // belong to the group they open. Index 16 is one past the list and gives the empty default
    // range.
    const struct {
        std::size_t index;
        ItemRange group;
    } rows[] = {
        {0, {0, 5}}, {3, {0, 5}}, {4, {0, 5}}, {5, {5, 10}}, {9, {5, 10}}, {10, {10, 16}}, {15, {10, 16}}, {16, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(platform::common::groupOf(sample(), row.index), row.group);
    }
    // With no controls even index 0 is out of range, so the lookup must answer with the default
    // range without reading an item.
    EXPECT_EQ(platform::common::groupOf({}, 0), ItemRange{});
    // A dialog whose only flag stands on its first control has one group.
    const std::vector<DialogItem> one = {item("BorStatic", group), item("BorRadio", 0), item("BorBtn", 0)};
    EXPECT_EQ(platform::common::groupOf(one, 2), (ItemRange{0, 3}));
}

TEST(DialogManager, OnlyButtonsAndEditsThatAreShownAndEnabledShowTheFocus)
{
    // The tab stop flag has no say here: push buttons without it show the focus, while a text and
    // a group box with it do not. The group box row also shows that the class name alone does not
    // decide, since the same BUTTON class with a three-state style does show it.
    const struct {
        DialogItem control;
        bool shows;
    } rows[] = {
        {item("BorBtn", BS_PUSHBUTTON), true},
        {item("BorBtn", BS_DEFPUSHBUTTON), true},
        {item("BorCheck", BS_AUTOCHECKBOX), true},
        {item("BUTTON", platform::common::buttonThreeState), true},
        {item("BorRadio", BS_AUTORADIOBUTTON), true},
        {item("EDIT", ES_LEFT), true},
        {item("BorStatic", SS_LEFT | tabStop), false},
        {item("BUTTON", BS_GROUPBOX | tabStop), false},
        {item("BorShade", SHADE_FRAME), false},
        {item("BorShade", SHADE_HLINE), false},
        {item("BorShade", SHADE_VLINE), false},
        {item("ListBox", tabStop), false},
        {disabled(item("BorBtn", BS_PUSHBUTTON)), false},
        {hidden(item("EDIT", ES_LEFT)), false},
    };
    for (const auto &row : rows) {
        // These rows have no name, so the class and the style number identify the one that fails.
        SCOPED_TRACE(row.control.className + " " + std::to_string(row.control.style));
        EXPECT_EQ(platform::common::showsFocus(row.control), row.shows);
    }
}

TEST(DialogManager, ArrowsMoveInsideTheGroupToWhatShowsTheFocusWrapping)
{
    // Every target lies in the group of its starting point, and the tab stop flag is ignored. From
    // 14 the walk passes the line at 15, wraps to 10, passes the text there and stops at 11. From
    // 5 it passes 6, 7 and 8 and stops at 9. The last two rows start outside the list, once just
    // past its end and once at noItem, and must get noItem back.
    const struct {
        const char *name;
        std::size_t from;
        bool previous;
        std::size_t to;
    } rows[] = {
        {"next in template order", 0, false, 1},
        {"past a text and a frame to an edit", 1, false, 4},
        {"wrapping at the group's end", 4, false, 0},
        {"back, wrapping at the group's start", 0, true, 4},
        {"back past a text and a frame", 4, true, 1},
        {"past a line, a disabled and a hidden control", 5, false, 9},
        {"back past them", 9, true, 5},
        {"a manual radio button and one without a tab stop are reached", 11, false, 12},
        {"then the checked one", 12, false, 13},
        {"then a push button without a tab stop", 13, false, 14},
        {"the group's last line is passed over, wrapping past its opening text", 14, false, 11},
        {"back from the first, wrapping past the text", 11, true, 14},
        {"from a text, to what follows it", 10, false, 11},
        {"out of range", 16, false, noItem},
        {"out of range backwards", noItem, true, noItem},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::common::groupNeighbour(sample(), row.from, row.previous), row.to);
    }
    // A group in which nothing else shows the focus gives nowhere to go.
    const std::vector<DialogItem> alone = {item("BorStatic", group), item("BorBtn", BS_DEFPUSHBUTTON),
                                           item("BorShade", SHADE_FRAME), item("BorCheck", group)};
    // The button at 1 is alone in its group, since item 3 opens the next one. The answer is noItem
    // and not 1 itself, so a caller can tell that there is nowhere to move. Starting from the text
    // at 0, the same button counts as a neighbour.
    EXPECT_EQ(platform::common::groupNeighbour(alone, 1, false), noItem);
    EXPECT_EQ(platform::common::groupNeighbour(alone, 1, true), noItem);
    EXPECT_EQ(platform::common::groupNeighbour(alone, 0, false), 1u);
}

TEST(DialogManager, TabWalksTheTabStopsThatShowTheFocusInTemplateOrderWrapping)
{
    // Unlike the arrow walk, this one crosses groups and requires WS_TABSTOP. Forward from 11 it
    // passes 12 to 15, which have no tab stop, and wraps to 0; backwards from 14 it passes 13 and
    // 12 and stops at 11. Item 13 is checked but has no tab stop, so it is passed over: the check
    // mark does not count here, only the style does.
    const struct {
        const char *name;
        std::size_t from;
        bool previous;
        std::size_t to;
    } rows[] = {
        {"next tab stop", 0, false, 1},
        {"past a text with a tab stop and a frame", 1, false, 4},
        {"across groups", 4, false, 5},
        {"past a disabled and a hidden tab stop", 5, false, 9},
        {"past an opening text to the next tab stop", 9, false, 11},
        {"past controls without a tab stop, wrapping to the first", 11, false, 0},
        {"back, wrapping to the last", 0, true, 11},
        {"back past what does not qualify", 9, true, 5},
        {"from a control without a tab stop, to the next one after it", 12, false, 0},
        {"from a control without a tab stop, back to the one before it", 14, true, 11},
        {"from nowhere, the first", noItem, false, 0},
        {"from nowhere backwards, the last", noItem, true, 11},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::common::tabNeighbour(sample(), row.from, row.previous), row.to);
    }
    const std::vector<DialogItem> one = {item("BorStatic", 0), item("BorBtn", BS_PUSHBUTTON | tabStop)};
    // As with the arrows, a walk that comes back to its start reports noItem and not the start
    // itself. The text at 0 is no tab stop, yet it is a valid place to start from and leads to 1.
    EXPECT_EQ(platform::common::tabNeighbour(one, 1, false), noItem) << "the only tab stop has no other";
    EXPECT_EQ(platform::common::tabNeighbour(one, 0, false), 1u);
    EXPECT_EQ(platform::common::tabNeighbour({}, noItem, false), noItem);
}

TEST(DialogManager, TheFirstFocusIsTheFirstTabStopThatShowsIt)
{
    // In the second row three entries are rejected, each for its own reason: the first is
    // disabled, the text cannot show the focus and the push button has no tab stop. That leaves
    // the edit at 3.
    const struct {
        const char *name;
        std::vector<DialogItem> items;
        std::size_t focus;
    } rows[] = {
        {"the first tab stop", sample(), 0},
        {"past a disabled one and a text",
         {disabled(item("BorCheck", BS_AUTOCHECKBOX | tabStop)), item("BorStatic", tabStop),
          item("BorBtn", BS_PUSHBUTTON), item("EDIT", tabStop)},
         3},
        {"none in a dialog of texts", {item("BorStatic", 0), item("BorShade", SHADE_FRAME)}, noItem},
        {"none in an empty one", {}, noItem},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::common::firstFocus(row.items), row.focus);
    }
}

// Builds the answer for a key the dialog manager handles, which the leading true marks. With click
// and command left out the key moves the focus at most, and answer(noItem) means it was handled
// with no effect at all. That differs from KeyAnswer{}, which the table expects when an edit keeps
// an arrow key for itself.
KeyAnswer answer(std::size_t focus, std::size_t click = noItem, int command = 0)
{
    return KeyAnswer{true, focus, click, command};
}

TEST(DialogManager, EachKeyGetsWhatTheDialogManagerDoesForIt)
{
    // Each variant changes one thing about the sample: item 9 loses its default style, or is
    // disabled, or item 1 is already checked. They are declared before the table because its rows
    // keep references to them.
    std::vector<DialogItem> noDefault = sample();
    noDefault[9].style = BS_PUSHBUTTON | tabStop;
    std::vector<DialogItem> defaultDisabled = sample();
    defaultDisabled[9].enabled = false;
    const std::vector<DialogItem> single = {item("BorBtn", BS_DEFPUSHBUTTON)};
    std::vector<DialogItem> firstChecked = sample();
    firstChecked[1].checked = true;
    // A click is given as an index and a command as an id, so the two ways of ending up at OK stay
    // apart: with a default button Enter clicks item 9, and without one it sends IDOK with no
    // click. A disabled default button gives neither, so it must not fall through to the IDOK
    // case. On item 14, itself a push button, Enter clicks 14 and leaves the default at 9 alone.
    const struct {
        const char *name;
        const std::vector<DialogItem> &items;
        std::size_t focused;
        DialogKey key;
        KeyAnswer answer;
    } rows[] = {
        {"Down onto an automatic radio button chooses it", sample(), 0, DialogKey::Down, answer(1, 1)},
        {"Right likewise", sample(), 0, DialogKey::Right, answer(1, 1)},
        {"not when it is checked already", firstChecked, 0, DialogKey::Down, answer(1)},
        {"Up onto an edit only moves", sample(), 0, DialogKey::Up, answer(4)},
        {"Left likewise", sample(), 0, DialogKey::Left, answer(4)},
        {"the arrows are an edit's own", sample(), 4, DialogKey::Down, KeyAnswer{}},
        {"onto a manual radio button only moves", sample(), 11, DialogKey::Down, answer(12)},
        {"onto a checked automatic one only moves", sample(), 12, DialogKey::Down, answer(13)},
        {"onto a push button only moves", sample(), 13, DialogKey::Down, answer(14)},
        {"nowhere to go in the group", single, 0, DialogKey::Up, answer(noItem)},
        {"an arrow with no control focused", sample(), noItem, DialogKey::Down, answer(noItem)},
        {"Tab", sample(), 4, DialogKey::Tab, answer(5)},
        {"Shift+Tab", sample(), 4, DialogKey::ShiftTab, answer(1)},
        {"Enter on a push button presses it", sample(), 14, DialogKey::Enter, answer(noItem, 14)},
        {"Enter on a check box presses the default button", sample(), 5, DialogKey::Enter, answer(noItem, 9)},
        {"Enter in an edit likewise", sample(), 4, DialogKey::Enter, answer(noItem, 9)},
        {"Enter with no control focused likewise", sample(), noItem, DialogKey::Enter, answer(noItem, 9)},
        {"Enter without a default button is OK", noDefault, 0, DialogKey::Enter, answer(noItem, noItem, IDOK)},
        {"Enter with a disabled default button does nothing", defaultDisabled, 0, DialogKey::Enter, answer(noItem)},
        {"Esc is Cancel", sample(), 9, DialogKey::Escape, answer(noItem, noItem, IDCANCEL)},
        {"Esc in an edit too", sample(), 4, DialogKey::Escape, answer(noItem, noItem, IDCANCEL)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::common::keyAnswer(row.items, row.focused, row.key), row.answer);
    }
    // The default button is found by its style, so giving item 9 the plain push button style
    // leaves none.
    EXPECT_EQ(platform::common::defaultButton(sample()), 9u);
    EXPECT_EQ(platform::common::defaultButton(noDefault), noItem);
}

TEST(DialogManager, CheckingARadioButtonUnchecksTheOtherAutomaticOnesOfItsGroup)
{
    std::vector<DialogItem> items = sample();
    items[0].checked = true;
    items[12].checked = true;   // manual: the program unchecks it itself
    // The result lists the automatic radio buttons to clear, whatever their present state.
    // Checking 11 lists 13 but not 12, which is checked and in the same group but manual. Checking
    // 12 itself still lists 11 and 13, so a manual button clears others without being cleared by
    // them. A check box or an index past the end gives an empty list.
    EXPECT_EQ(platform::common::uncheckedWith(items, 1), std::vector<std::size_t>{0});
    EXPECT_EQ(platform::common::uncheckedWith(items, 0), std::vector<std::size_t>{1}) << "checked or not";
    EXPECT_EQ(platform::common::uncheckedWith(items, 11), std::vector<std::size_t>{13});
    EXPECT_EQ(platform::common::uncheckedWith(items, 13), std::vector<std::size_t>{11});
    EXPECT_EQ(platform::common::uncheckedWith(items, 12), (std::vector<std::size_t>{11, 13}));
    EXPECT_EQ(platform::common::uncheckedWith(items, 5), std::vector<std::size_t>{}) << "a check box";
    EXPECT_EQ(platform::common::uncheckedWith(items, 99), std::vector<std::size_t>{});
}

TEST(DialogManager, SetCheckGivesTheStateAndStyleTheButtonTakes)
{
    using platform::common::buttonAutoThreeState;
    using platform::common::buttonThreeState;
    using platform::common::SetCheckAnswer;
    // The answer pairs the new state with the whole new style. Only the button type or the tab
    // stop may change, and other flags such as WS_GROUP must survive. A check box limits the state
    // to 2, so 7 becomes 2, while a radio button turns any nonzero state into 1. A radio button
    // gains WS_TABSTOP when checked and loses it when cleared, which is how Tab comes to enter a
    // group at its checked button. State -1 marks a control without a check, whose style is
    // returned unchanged.
    const struct {
        const char *name;
        const char *className;
        std::uint32_t style;
        std::uintptr_t state;
        SetCheckAnswer answer;
    } rows[] = {
        {"a check box ticked", "BorCheck", BS_AUTOCHECKBOX | tabStop, 1, {1, BS_AUTOCHECKBOX | tabStop}},
        {"a check box cleared", "BorCheck", BS_AUTOCHECKBOX, 0, {0, BS_AUTOCHECKBOX}},
        {"the third state makes an automatic box an automatic three-state one", "BorCheck", BS_AUTOCHECKBOX | group,
         2, {2, buttonAutoThreeState | group}},
        {"and a manual one a manual three-state one", "BUTTON", BS_CHECKBOX, 2, {2, buttonThreeState}},
        {"a state above it is the third", "BUTTON", BS_CHECKBOX, 7, {2, buttonThreeState}},
        {"a three-state box keeps its style", "BUTTON", buttonAutoThreeState, 2, {2, buttonAutoThreeState}},
        {"and takes a tick", "BUTTON", buttonThreeState, 1, {1, buttonThreeState}},
        {"a radio button checked takes the tab stop", "BorRadio", BS_AUTORADIOBUTTON, 1,
         {1, BS_AUTORADIOBUTTON | tabStop}},
        {"any state but 0 checks it", "BorRadio", BS_AUTORADIOBUTTON | group, 2,
         {1, BS_AUTORADIOBUTTON | group | tabStop}},
        {"unchecked it gives the tab stop up", "BUTTON", BS_RADIOBUTTON | tabStop, 0, {0, BS_RADIOBUTTON}},
        {"a push button has no check", "BorBtn", BS_DEFPUSHBUTTON | tabStop, 1, {-1, BS_DEFPUSHBUTTON | tabStop}},
        {"nor has a text", "BorStatic", SS_LEFT, 1, {-1, SS_LEFT}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::common::setCheck(row.className, row.style, row.state), row.answer);
    }
}

} // namespace
