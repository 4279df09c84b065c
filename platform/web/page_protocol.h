// The numbers the browser backend and the page's script exchange: the events the page reports, its keys
// and modifiers, the kinds of controls it builds and their flags. Each is written here once; the build
// writes the page's copy of them (page_numbers.js) from this header with tools/write_page_numbers.cpp.
#pragma once

namespace platform::web {

// What the page reports: [type, window, a, b].
enum EventType { Click = 1, KeyPress = 2, MenuCommand = 3, Close = 4 };
// A key press's a: the dialog manager's keys; b: the modifiers held.
enum PageKey { KeyTab = 1, KeyUp, KeyDown, KeyLeft, KeyRight, KeyEnter, KeyEscape, KeyF4 };
enum PageModifier { PageShift = 1, PageControl = 2, PageAlt = 4 };

// The controls the page builds, and what it draws differently.
enum PageControlKind {
    PagePushButton = 1,
    PageCheckBox,
    PageRadioButton,
    PageEdit,
    PageText,
    PageFrame,
    PageHorizontalLine,
    PageVerticalLine
};
enum PageControlFlag { PageDefaultButton = 1, PageCentred = 2, PageRightAligned = 4, PageDisabled = 8,
                       PagePicture = 16 };

// The page's names of them: VH.<group>.<name>. The keys go by the names the browser gives them
// (KeyboardEvent.key).
struct PageNumber {
    const char *group;
    const char *name;
    int value;
};
inline constexpr PageNumber pageNumbers[] = {
    {"event", "Click", Click},
    {"event", "KeyPress", KeyPress},
    {"event", "MenuCommand", MenuCommand},
    {"event", "Close", Close},
    {"key", "Tab", KeyTab},
    {"key", "ArrowUp", KeyUp},
    {"key", "ArrowDown", KeyDown},
    {"key", "ArrowLeft", KeyLeft},
    {"key", "ArrowRight", KeyRight},
    {"key", "Enter", KeyEnter},
    {"key", "Escape", KeyEscape},
    {"key", "F4", KeyF4},
    {"modifier", "Shift", PageShift},
    {"modifier", "Control", PageControl},
    {"modifier", "Alt", PageAlt},
    {"kind", "PushButton", PagePushButton},
    {"kind", "CheckBox", PageCheckBox},
    {"kind", "RadioButton", PageRadioButton},
    {"kind", "Edit", PageEdit},
    {"kind", "Text", PageText},
    {"kind", "Frame", PageFrame},
    {"kind", "HorizontalLine", PageHorizontalLine},
    {"kind", "VerticalLine", PageVerticalLine},
    {"flag", "Default", PageDefaultButton},
    {"flag", "Centred", PageCentred},
    {"flag", "RightAligned", PageRightAligned},
    {"flag", "Disabled", PageDisabled},
    {"flag", "Picture", PagePicture},
};

} // namespace platform::web
