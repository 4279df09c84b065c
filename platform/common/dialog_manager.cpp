// The classic dialog manager's rules over a running dialog's controls: groups, the Tab walk, the arrow
// keys, the default button, Enter and Esc, the first focus and BM_SETCHECK (see dialog_manager.h).
#include "platform/common/dialog_manager.h"

#include "platform/common/control_rules.h"
#include "resources/resource_ids.h"
#include "resources/win_styles.h"

namespace platform::common {

namespace {

// Works out what a key press or a check change should do to a dialog, from a list of its controls
// that it never changes. keyAnswer passes Tab to tabNeighbour and the arrows to groupNeighbour;
// both step through the list with around and accept only what showsFocus allows. For a check,
// uncheckedWith names the radio buttons to clear and setCheck gives a button's new state and
// style. As Tab reads WS_TABSTOP from the items, the styles setCheck returns have to be in the
// list before the next key is asked about.
ControlKind kindOf(const DialogItem &item) { return controlKind(item.className, item.style); }

bool takesChecks(ControlKind kind)
{
    return kind == ControlKind::CheckBox || kind == ControlKind::ThreeStateCheckBox || kind == ControlKind::RadioButton;
}

// The next index after (before) from in a ring of size places starting at first, step places on.
std::size_t around(std::size_t first, std::size_t size, std::size_t from, std::size_t step, bool previous)
{
    // A step back becomes a step forward of size - step, because the unsigned subtraction would
    // wrap below zero. In a group of 4 starting at 3, one back from 3 gives offset 3 and so index
    // 6.
    const std::size_t offset = previous ? size - step % size : step;
    return first + (from - first + offset) % size;
}

} // namespace

ItemRange groupOf(const std::vector<DialogItem> &items, std::size_t index)
{
    if (index >= items.size())
        return {};
    std::size_t first = index;
    // The test includes index itself, so a control with WS_GROUP starts its own group.
    while (first > 0 && !(items[first].style & WS_GROUP))
        --first;
    // Starts past index, or the control's own WS_GROUP would end its group at once. With the flag
    // on 0 and 3 of six controls, index 2 gives {0, 3} and index 4 gives {3, 6}.
    std::size_t end = index + 1;
    while (end < items.size() && !(items[end].style & WS_GROUP))
        ++end;
    return {first, end};
}

bool showsFocus(const DialogItem &item)
{
    const ControlKind kind = kindOf(item);
    const bool interactive = isPushButton(kind) || takesChecks(kind) || kind == ControlKind::Edit;
    return interactive && item.visible && item.enabled;
}

std::size_t groupNeighbour(const std::vector<DialogItem> &items, std::size_t from, bool previous)
{
    const ItemRange group = groupOf(items, from);
    if (group.first == noItem)
        return noItem;
    const std::size_t size = group.end - group.first;
    // step stays below size, so the walk never comes back to from; a group of one control answers
    // noItem.
    for (std::size_t step = 1; step < size; ++step) {
        const std::size_t at = around(group.first, size, from, step, previous);
        if (showsFocus(items[at]))
            return at;
    }
    return noItem;
}

std::size_t tabNeighbour(const std::vector<DialogItem> &items, std::size_t from, bool previous)
{
    const std::size_t size = items.size();
    if (size == 0)
        return noItem;
    // From nowhere the walk starts as if from just past the last control (Tab) or before the first.
    const bool nowhere = from >= size;
    // From nowhere the steps are 0 to size - 1, which visits each control once. From a control
    // they are 1 to size, the last one landing on from again: with three controls, Tab from 1
    // looks at 2, 0, 1.
    for (std::size_t step = nowhere ? 0 : 1; step < size + (nowhere ? 0 : 1); ++step) {
        const std::size_t at = nowhere ? (previous ? size - 1 - step : step) : around(0, size, from, step, previous);
        // Coming back to from means that it is the only tab stop, so the focus has nowhere to go.
        if ((items[at].style & WS_TABSTOP) && showsFocus(items[at]))
            return at == from ? noItem : at;
    }
    return noItem;
}

std::size_t firstFocus(const std::vector<DialogItem> &items) { return tabNeighbour(items, noItem, false); }

std::size_t defaultButton(const std::vector<DialogItem> &items)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (kindOf(items[i]) == ControlKind::DefaultPushButton)
            return i;
    return noItem;
}

KeyAnswer keyAnswer(const std::vector<DialogItem> &items, std::size_t focused, DialogKey key)
{
    const bool inDialog = focused < items.size();
    KeyAnswer answer;
    // Set before the key is looked at, so a key that finds no target is still taken and does not
    // reach the control.
    answer.handled = true;
    switch (key) {
    case DialogKey::Tab:
    case DialogKey::ShiftTab:
        answer.focus = tabNeighbour(items, focused, key == DialogKey::ShiftTab);
        return answer;
    case DialogKey::Up:
    case DialogKey::Down:
    case DialogKey::Left:
    case DialogKey::Right: {
        if (inDialog && kindOf(items[focused]) == ControlKind::Edit)
            return KeyAnswer{};   // the edit's own cursor keys
        if (!inDialog)
            return answer;
        answer.focus = groupNeighbour(items, focused, key == DialogKey::Up || key == DialogKey::Left);
        // Only an unchecked automatic radio button is clicked; a plain BS_RADIOBUTTON or one
        // already checked just gets the focus.
        if (answer.focus != noItem && isAutomaticRadio(items[answer.focus].className, items[answer.focus].style) &&
            !items[answer.focus].checked)
            answer.click = answer.focus;
        return answer;
    }
    case DialogKey::Enter: {
        // A focused push button goes before the default one. If it has been disabled or hidden
        // meanwhile, Enter falls through to the default button.
        if (inDialog && isPushButton(kindOf(items[focused])) && showsFocus(items[focused])) {
            answer.click = focused;
            return answer;
        }
        const std::size_t standard = defaultButton(items);
        if (standard == noItem)
            answer.command = IDOK;
        else if (items[standard].enabled && items[standard].visible)
            answer.click = standard;
        return answer;
    }
    case DialogKey::Escape:
        // Sent whether or not the dialog has a control with this id.
        answer.command = IDCANCEL;
        return answer;
    }
    return KeyAnswer{};
}

std::vector<std::size_t> uncheckedWith(const std::vector<DialogItem> &items, std::size_t index)
{
    std::vector<std::size_t> others;
    if (index >= items.size() || kindOf(items[index]) != ControlKind::RadioButton)
        return others;
    const ItemRange group = groupOf(items, index);
    // The radio button at index may be of either type, but only automatic ones are listed as its
    // companions.
    for (std::size_t i = group.first; i < group.end; ++i)
        if (i != index && isAutomaticRadio(items[i].className, items[i].style))
            others.push_back(i);
    return others;
}

SetCheckAnswer setCheck(std::string_view className, std::uint32_t style, std::uintptr_t state)
{
    const ControlKind kind = controlKind(className, style);
    const std::uint32_t type = effectiveStyle(className, style) & controlTypeMask;
    switch (kind) {
    case ControlKind::RadioButton:
        return {state ? 1 : 0, state ? style | WS_TABSTOP : style & ~std::uint32_t(WS_TABSTOP)};
    case ControlKind::CheckBox: {
        // Compared while still unsigned and full width, so a huge state becomes 2 below and is
        // never narrowed to a negative int.
        if (state < 2)
            return {static_cast<int>(state), style};
        // type comes from effectiveStyle, so a "BorCheck" that the template gave a push button's
        // type turns into an automatic three-state box. effectiveStyle leaves the new type alone,
        // and controlKind then answers ThreeStateCheckBox.
        const std::uint32_t threeState = type == BS_AUTOCHECKBOX ? buttonAutoThreeState : buttonThreeState;
        return {2, (style & ~controlTypeMask) | threeState};
    }
    case ControlKind::ThreeStateCheckBox:
        return {state < 2 ? static_cast<int>(state) : 2, style};
    default:
        return {-1, style};
    }
}

} // namespace platform::common
