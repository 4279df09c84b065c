// The rules every backend applies alike to dialog controls and window texts (see control_rules.h).
#include "platform/common/control_rules.h"

#include "core/cp1252.h"
#include "resources/resource_ids.h"
#include "resources/win_styles.h"

#include <algorithm>
#include <cstring>

namespace platform::common {

namespace {

// Sorts a template's controls into kinds and prepares their texts. Nearly every question about a
// control runs through controlKind, which compares class names without regard to case and reads
// the type bits only after effectiveStyle has corrected them. The dialog's name and an edit's
// label are then found by searching the controls in template order. The functions keep no state,
// so they can be called in any order.
template <typename Char>
std::basic_string<Char> stripAccessKeys(std::basic_string_view<Char> text)
{
    std::basic_string<Char> plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == Char('&')) {
            // A doubled marker is consumed as a pair, so "A && &B" gives "A & B"; a single "&" is
            // dropped, even at the end of the text.
            if (i + 1 < text.size() && text[i + 1] == Char('&')) {
                plain += Char('&');
                ++i;
            }
            continue;
        }
        plain += text[i];
    }
    return plain;
}

// Folds only a to z, independent of the locale; other characters must match exactly.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether two window class names are the same (window classes ignore case).
bool sameClass(std::string_view name, std::string_view expected)
{
    // The sizes are compared first because std::equal is given no end for expected and would read
    // past a shorter one.
    return name.size() == expected.size() &&
           std::equal(name.begin(), name.end(), expected.begin(), [](char a, char b) { return upper(a) == upper(b); });
}

bool isButtonClass(std::string_view name)
{
    return sameClass(name, "BorBtn") || sameClass(name, "BorRadio") || sameClass(name, "BorCheck") ||
           sameClass(name, "BUTTON");
}

} // namespace

std::uint32_t effectiveStyle(std::string_view className, std::uint32_t style)
{
    const std::uint32_t type = style & controlTypeMask;
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    const bool check = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == buttonThreeState ||
                       type == buttonAutoThreeState;
    // Only the low four bits are replaced, so flags such as WS_TABSTOP and WS_GROUP survive the
    // correction.
    if (sameClass(className, "BorRadio") && !radio)
        return (style & ~controlTypeMask) | BS_AUTORADIOBUTTON;
    if (sameClass(className, "BorCheck") && !check)
        return (style & ~controlTypeMask) | BS_AUTOCHECKBOX;
    return style;
}

ControlKind controlKind(std::string_view className, std::uint32_t style)
{
    // The corrected type is used here, so a "BorRadio" with type 0 is a RadioButton and not a
    // PushButton.
    const std::uint32_t type = effectiveStyle(className, style) & controlTypeMask;
    if (isButtonClass(className)) {
        switch (type) {
        case BS_PUSHBUTTON: return ControlKind::PushButton;
        case BS_DEFPUSHBUTTON: return ControlKind::DefaultPushButton;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return ControlKind::CheckBox;
        case buttonThreeState:
        case buttonAutoThreeState: return ControlKind::ThreeStateCheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return ControlKind::RadioButton;
        case BS_GROUPBOX: return ControlKind::GroupBox;
        default: return ControlKind::Other;
        }
    }
    if (sameClass(className, "BorStatic") || sameClass(className, "STATIC"))
        return ControlKind::Static;
    if (sameClass(className, "BorShade")) {
        if (type == SHADE_HLINE)
            return ControlKind::HorizontalLine;
        if (type == SHADE_VLINE)
            return ControlKind::VerticalLine;
        // Any type other than the two lines counts as a frame, not just SHADE_FRAME.
        return ControlKind::Frame;
    }
    if (sameClass(className, "EDIT"))
        return ControlKind::Edit;
    return ControlKind::Other;
}

bool isPushButton(ControlKind kind) { return kind == ControlKind::PushButton || kind == ControlKind::DefaultPushButton; }

bool isFrameOrLine(ControlKind kind)
{
    return kind == ControlKind::Frame || kind == ControlKind::HorizontalLine || kind == ControlKind::VerticalLine;
}

bool isAutomaticRadio(std::string_view className, std::uint32_t style)
{
    // A "BorCheck" carrying the automatic radio type is no match, since effectiveStyle has already
    // made it a check box.
    return isButtonClass(className) && (effectiveStyle(className, style) & controlTypeMask) == BS_AUTORADIOBUTTON;
}

const char *standardFace(std::string_view className, std::uint32_t style, int id)
{
    // The kind is tested as well as the class: a "BorBtn" styled as a check box or group box keeps
    // its template text, even with the id IDOK.
    if (!sameClass(className, "BorBtn") || !isPushButton(controlKind(className, style)))
        return nullptr;
    return id == IDOK ? "OK" : id == IDCANCEL ? "Abbrechen" : nullptr;
}

std::string withoutAccessKeys(std::string_view text) { return stripAccessKeys(text); }

std::wstring withoutAccessKeys(std::wstring_view text) { return stripAccessKeys(text); }

std::string nameWithoutCaption(const std::vector<Control> &controls)
{
    for (const Control &control : controls)
        if (controlKind(control.className, control.style) == ControlKind::Static && !control.text.empty())
            return withoutAccessKeys(control.text);
    return std::string();
}

std::optional<std::size_t> editLabel(const std::vector<Control> &controls, std::size_t edit)
{
    // The bounds test must come first, as it guards the indexing beside it.
    if (edit >= controls.size() || controlKind(controls[edit].className, controls[edit].style) != ControlKind::Edit)
        return std::nullopt;
    const Control &box = controls[edit];
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Control &text = controls[i];
        if (controlKind(text.className, text.style) != ControlKind::Static || text.text.empty())
            continue;
        // With the edit at x 60, a text may end at 64 at most: one at x 10 and 54 wide qualifies,
        // one 55 wide does not.
        const bool leftOf = text.x < box.x && text.x + text.width <= box.x + editLabelOverlap;
        // Both comparisons are strict, so a text ending at y 18 shares no row with an edit that
        // starts at 18.
        const bool sameRow = text.y < box.y + box.height && box.y < text.y + text.height;
        // On equal x the earlier control in the template stays the label.
        if (leftOf && sameRow && (!best || text.x > controls[*best].x))
            best = i;
    }
    return best;
}

int copyWindowText(std::string_view utf8, char *buffer, int room)
{
    if (!buffer || room < 1)
        return 0;
    // The text is cut at the NUL before conversion; without one, find gives npos and substr keeps
    // the whole text.
    const std::string bytes = toCp1252(utf8.substr(0, utf8.find('\0')));
    // The check above keeps room - 1 from going negative, which the cast would turn into a huge
    // count. With room 5, "Abbrechen" is copied as "Abbr" plus the zero, and 4 is returned.
    const std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(room - 1));
    std::memcpy(buffer, bytes.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

} // namespace platform::common
