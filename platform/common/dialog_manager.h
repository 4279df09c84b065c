// The classic dialog manager's rules, written once for every backend that has no system dialog manager
// to lean on (and for the places where one falls short): the groups a template's WS_GROUP flags make,
// the Tab walk over WS_TABSTOP, the arrow keys within a group, the default push button, Enter and Esc,
// the first focus after WM_INITDIALOG, and what BM_SETCHECK does to a button. Plain functions over a
// running dialog's controls in template order; plain C++: no Qt, no <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::common {

// One control of a running dialog as the dialog manager sees it now.
struct DialogItem {
    std::string className;
    std::uint32_t style = 0;   // as the control has it now: a radio button's WS_TABSTOP follows its check
    int id = 0;
    bool visible = true;
    bool enabled = true;
    bool checked = false;      // a check box or radio button with its check (or third state) set
};

// "No control": the answer where none qualifies, and the focus where no control of the dialog has it.
inline constexpr std::size_t noItem = static_cast<std::size_t>(-1);

// The group of the control at index: from the first control of the template or the last control at or
// before it with WS_GROUP, up to (not including) the next control with WS_GROUP. {noItem, noItem} for
// an index out of range.
struct ItemRange {
    std::size_t first = noItem;
    std::size_t end = noItem;   // one past the last control of the group
    bool operator==(const ItemRange &) const = default;
};
ItemRange groupOf(const std::vector<DialogItem> &items, std::size_t index);

// Whether the control can show the keyboard focus: a push button, check box, radio button or edit that
// is visible and enabled. Texts, group boxes, "BorShade" frames and lines never take it.
bool showsFocus(const DialogItem &item);

// Where an arrow key moves the focus from the control at index from: the next control of its group in
// template order (the previous one for Up and Left), wrapping inside the group, passing over what cannot
// show the focus. noItem when no other control of the group can, or from is out of range.
std::size_t groupNeighbour(const std::vector<DialogItem> &items, std::size_t from, bool previous);

// Where Tab (Shift+Tab: previous) moves the focus from the control at index from: the next control in
// template order, wrapping, that has WS_TABSTOP and can show the focus. From noItem (no control has the
// focus), Tab goes to the first such control and Shift+Tab to the last. noItem when there is no other.
std::size_t tabNeighbour(const std::vector<DialogItem> &items, std::size_t from, bool previous);

// The control that has the focus once WM_INITDIALOG has answered TRUE: the first tab stop, as Tab from
// nowhere finds it; noItem for a dialog without one.
std::size_t firstFocus(const std::vector<DialogItem> &items);

// The template's default push button (the first BS_DEFPUSHBUTTON), noItem for none.
std::size_t defaultButton(const std::vector<DialogItem> &items);

// The keys the dialog manager takes for itself.
enum class DialogKey { Tab, ShiftTab, Up, Down, Left, Right, Enter, Escape };

// What the dialog manager does for a key pressed while the control at index focused has the focus
// (noItem: the dialog itself has it). The backend carries it out in this order: moves the focus to
// `focus`, clicks `click` as the mouse would (the control then sends its own command), sends the
// `command` (its WM_COMMAND, with the control of that id). handled false: the key is the focused
// control's own (an edit keeps the arrow keys for its cursor), nothing else happens.
struct KeyAnswer {
    bool handled = false;
    std::size_t focus = noItem;
    std::size_t click = noItem;
    int command = 0;   // 0: none
    bool operator==(const KeyAnswer &) const = default;
};
// Tab and Shift+Tab: tabNeighbour. Arrows: groupNeighbour, and an automatic radio button reached that
// is not yet checked is clicked. Enter: the focused push button if enabled, else the default push
// button if enabled, else IDOK when the dialog has no default push button (a disabled one: nothing).
// Esc: IDCANCEL.
KeyAnswer keyAnswer(const std::vector<DialogItem> &items, std::size_t focused, DialogKey key);

// The automatic radio buttons that checking the radio button at index unchecks (BM_SETCHECK with 0 to
// each, checked or not, as the classic control sends it, so that each gives up its tab stop): the other
// automatic radio buttons of its group. Empty for anything but a radio button.
std::vector<std::size_t> uncheckedWith(const std::vector<DialogItem> &items, std::size_t index);

// BM_SETCHECK with wParam state on a control of this class and style: the check state it takes (0, 1 or
// 2; a radio button 1 for any state but 0; -1 for a control without a check) and its style afterwards.
// The third state (2, or more) makes a two-state check box a three-state one, automatic or not as it
// was; a radio button has WS_TABSTOP while it is checked, and only then.
struct SetCheckAnswer {
    int state = -1;
    std::uint32_t style = 0;
    bool operator==(const SetCheckAnswer &) const = default;
};
SetCheckAnswer setCheck(std::string_view className, std::uint32_t style, std::uintptr_t state);

} // namespace platform::common
