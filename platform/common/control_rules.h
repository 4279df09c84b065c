// The rules every backend applies alike to the controls of a dialog template and to window texts, written
// once: the kind of a control by its class and style (as the Windows dialog manager treats it), the
// standard faces of the OK and Cancel buttons, access keys taken out of a text, the name of a dialog
// without a caption, which text labels an edit, and the code page 1252 view that GetWindowText gives.
// Plain C++: no Qt, no <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::common {

// The low four bits of a control's style: a button's type (BS_TYPEMASK), a text's alignment, the look
// of a "BorShade".
inline constexpr std::uint32_t controlTypeMask = 0x0F;
// Three-state check boxes (BS_3STATE, BS_AUTO3STATE), which the script's own header does not name.
inline constexpr std::uint32_t buttonThreeState = 0x05;
inline constexpr std::uint32_t buttonAutoThreeState = 0x06;

// One control of a dialog template, in dialog units; texts in UTF-8.
struct Control {
    std::string className;
    std::uint32_t style = 0;
    int id = 0;
    std::string text;
    int x = 0, y = 0, width = 0, height = 0;
};

enum class ControlKind {
    PushButton,
    DefaultPushButton,
    CheckBox,
    ThreeStateCheckBox,
    RadioButton,
    GroupBox,
    Static,
    Edit,
    Frame,            // "BorShade" SHADE_FRAME
    HorizontalLine,   // "BorShade" SHADE_HLINE
    VerticalLine,     // "BorShade" SHADE_VLINE
    Other,
};

// The style a control of this class has once created: a "BorRadio" whose type is no radio button is an
// automatic radio button, a "BorCheck" whose type is no check box an automatic check box; every other
// style stays as the template gives it.
std::uint32_t effectiveStyle(std::string_view className, std::uint32_t style);

// The kind of a control of this class (window classes ignore case) and template style, with
// effectiveStyle applied.
ControlKind controlKind(std::string_view className, std::uint32_t style);

bool isPushButton(ControlKind kind);   // PushButton or DefaultPushButton
bool isFrameOrLine(ControlKind kind);  // Frame, HorizontalLine or VerticalLine

// An automatic radio button checks itself when it is chosen (and unchecks the others of its group).
bool isAutomaticRadio(std::string_view className, std::uint32_t style);

// The face a "BorBtn" push button shows whatever its template says: "OK" for IDOK, "Abbrechen" for
// IDCANCEL; nullptr for every other control.
const char *standardFace(std::string_view className, std::uint32_t style, int id);

// A text with its access-key markers taken out ("&&" stays one "&").
std::string withoutAccessKeys(std::string_view text);
std::wstring withoutAccessKeys(std::wstring_view text);

// What names a dialog without a caption (for screen readers and the task list): its first static text
// that is not empty, without access keys; "" when it has none.
std::string nameWithoutCaption(const std::vector<Control> &controls);

// The static text that labels the edit at index edit: of the non-empty texts that share a row with it
// (their heights overlap) and start left of it, reaching at most editLabelOverlap units into it, the one
// that starts furthest right. nullopt when no text qualifies or edit is no edit.
inline constexpr int editLabelOverlap = 4;
std::optional<std::size_t> editLabel(const std::vector<Control> &controls, std::size_t edit);

// GetWindowText's copy of a window's text (UTF-8): code page 1252, each character the code page lacks
// one "?" (core/cp1252), at most room - 1 bytes and a terminating zero. A NUL ends the text, as it ends
// the classic edit control's: what follows it is not copied. Answers the bytes copied; copies nothing
// (not even the zero) when buffer is null or room is below 1.
int copyWindowText(std::string_view utf8, char *buffer, int room);

} // namespace platform::common
