// The custom-control classes the dialog templates name and no Windows has: "bordlg" (the standard dialog
// class under our name), "BorBtn", "BorRadio" and "BorCheck" (buttons that keep their BS_ styles, so the
// dialog manager's automatic radio buttons and default button stay its own), "BorStatic" and the frames
// and lines of "BorShade"; all of them painted by paintLook in the control library's style.
#include "platform/win32/win32_api.h"

#include "resources/win_styles.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace platform {

namespace {

WNDPROC buttonProcedure = nullptr;
WNDPROC staticProcedure = nullptr;


// The push buttons' fonts of their own, where they have one (see fitPushButtonLabels); a button deletes
// its font with itself. Kept here rather than as a window property: under Wine every property read or
// removed is a round trip to the window server, and every button would ask at its end.
std::map<HWND, HFONT> &fittedFonts()
{
    static std::map<HWND, HFONT> fonts;
    return fonts;
}

// Sets the button's own font (nullptr for none), deleting the one it had.
void setFittedFont(HWND button, HFONT font)
{
    std::map<HWND, HFONT> &fonts = fittedFonts();
    const auto found = fonts.find(button);
    if (found != fonts.end()) {
        DeleteObject(found->second);
        fonts.erase(found);
    }
    if (font)
        fonts.emplace(button, font);
}

// An arrow key pressed without Shift, Ctrl or Alt.
bool plainArrow(WPARAM key)
{
    const bool arrow = key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
    const auto held = [](int modifier) { return (GetKeyState(modifier) & 0x8000) != 0; };
    return arrow && !held(VK_SHIFT) && !held(VK_CONTROL) && !held(VK_MENU);
}

// The texts and buttons are painted by paintLook, in the control library's style, in place of the
// system's drawing: the answer to a painting message, or nothing for any other message.
std::optional<LRESULT> paintedOurselves(HWND window, UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return 1;   // paintLook fills the whole control
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        paintLook(window, dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        paintLook(window, reinterpret_cast<HDC>(wParam));
        return 0;
    default:
        return std::nullopt;
    }
}

// The system's buttons and texts draw themselves at once, outside WM_PAINT, when their state, text,
// font or focus changes: after such a message the control is painted again in our style.
void redrawAfter(HWND window, UINT message)
{
    if (!IsWindowVisible(window))
        return;   // painted in full when it is shown
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_CLICK:
        if (kindOf(window) == common::ControlKind::Static) {
            // A text has no background of its own: the dialog's face under it is painted again too.
            RECT area;
            GetWindowRect(window, &area);
            MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT *>(&area), 2);
            RedrawWindow(GetParent(window), &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        } else {
            InvalidateRect(window, nullptr, FALSE);
        }
        break;
    default:
        break;
    }
}

// What the three button classes share: each takes the style and, on the standard OK and Cancel
// buttons, the face that the rules every backend shares give it (common::effectiveStyle, standardFace);
// each takes the arrow keys from the dialog manager and moves them by the shared rules (arrowKey).
LRESULT buttonMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char *className)
{
    if (message == WM_GETDLGCODE) {
        const LRESULT code = CallWindowProcW(buttonProcedure, window, message, wParam, lParam);
        const auto *key = reinterpret_cast<const MSG *>(lParam);
        const bool arrow = key && key->message == WM_KEYDOWN && plainArrow(key->wParam) && runningDialog(GetParent(window));
        return arrow ? code | DLGC_WANTARROWS : code;
    }
    if (message == WM_KEYDOWN && plainArrow(wParam) && arrowKey(window, wParam))
        return 0;
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
        CREATESTRUCTW changed = *create;
        const auto style = static_cast<std::uint32_t>(GetWindowLongW(window, GWL_STYLE));
        const std::uint32_t effective = common::effectiveStyle(className, style);
        if (effective != style) {
            SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(effective));
            changed.style = static_cast<LONG>(effective);
        }
        const auto id = static_cast<int>(reinterpret_cast<INT_PTR>(create->hMenu));
        const std::wstring face = [&] {
            const char *standard = common::standardFace(className, effective, id);
            return standard ? wide(standard) : std::wstring();
        }();
        if (!face.empty())
            changed.lpszName = face.c_str();
        return CallWindowProcW(buttonProcedure, window, message, wParam, reinterpret_cast<LPARAM>(&changed));
    }
    if (message == WM_NCDESTROY)
        setFittedFont(window, nullptr);
    if (const auto painted = paintedOurselves(window, message, wParam))
        return *painted;
    const LRESULT result = CallWindowProcW(buttonProcedure, window, message, wParam, lParam);
    redrawAfter(window, message);
    return result;
}

LRESULT CALLBACK pushButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return buttonMessage(window, message, wParam, lParam, "BorBtn");
}

LRESULT CALLBACK radioButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return buttonMessage(window, message, wParam, lParam, "BorRadio");
}

LRESULT CALLBACK checkBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return buttonMessage(window, message, wParam, lParam, "BorCheck");
}

LRESULT CALLBACK staticTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const auto painted = paintedOurselves(window, message, wParam))
        return *painted;
    const LRESULT result = CallWindowProcW(staticProcedure, window, message, wParam, lParam);
    redrawAfter(window, message);
    return result;
}

// "BorShade": a recessed frame around a group of controls, or a thin recessed line. It lies behind the
// controls it surrounds: it paints only its edges, lets every click through to what lies under it, and
// never takes the focus.
LRESULT CALLBACK shadeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        // Each change is a round trip to the window server under Wine: only what is not so already.
        const LONG style = GetWindowLongW(window, GWL_STYLE), extendedStyle = GetWindowLongW(window, GWL_EXSTYLE);
        if (style & WS_TABSTOP)
            SetWindowLongW(window, GWL_STYLE, style & ~WS_TABSTOP);
        if (!(extendedStyle & WS_EX_TRANSPARENT))
            SetWindowLongW(window, GWL_EXSTYLE, extendedStyle | WS_EX_TRANSPARENT);
        break;
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_GETOBJECT:
        if (kindOf(window) == common::ControlKind::Frame)
            if (const LRESULT object = frameObject(window, wParam, lParam))
                return object;
        break;
    default:
        if (const std::optional<LRESULT> painted = paintedOurselves(window, message, wParam))
            return *painted;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A class of our own on the procedure and extra bytes of a standard class.
bool superclass(const wchar_t *standard, const wchar_t *name, WNDPROC procedure, WNDPROC *original, std::string *reason)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(nullptr, standard, &windowClass)) {
        if (reason)
            *reason = "no standard class " + utf8(standard) + ": " + systemMessage(GetLastError());
        return false;
    }
    if (original)
        *original = windowClass.lpfnWndProc;
    if (procedure)
        windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance();
    windowClass.lpszClassName = name;
    windowClass.style &= ~CS_GLOBALCLASS;
    if (standard == WC_DIALOG && windowClass.cbWndExtra < DLGWINDOWEXTRA)
        windowClass.cbWndExtra = DLGWINDOWEXTRA;
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        if (reason)
            *reason = "class " + utf8(name) + ": " + systemMessage(GetLastError());
        return false;
    }
    return true;
}

} // namespace

LOGFONTW withTextSize(LOGFONTW text, int size)
{
    text.lfHeight = text.lfHeight < 0 ? -size : size;
    text.lfWidth = 0;
    return text;
}

int buttonLabelSize(HDC dc, const LOGFONTW &text, const common::ButtonFace &face, int unit)
{
    const int spare = GetSystemMetrics(SM_CXEDGE) + 1 + unit;
    const int textSize = static_cast<int>(text.lfHeight < 0 ? -text.lfHeight : text.lfHeight);
    // A label's width at a size of a face is measured once: making a font for every candidate size took
    // a good part of a dialog's opening.
    static std::map<std::tuple<std::wstring, LONG, LONG, std::string>, int> measured;
    return common::pushButtonTextSize(textSize, {face}, spare, [&](int candidate, std::string_view label) {
        const LOGFONTW sized = withTextSize(text, candidate);
        const auto key = std::make_tuple(std::wstring(sized.lfFaceName), sized.lfHeight, sized.lfWeight, std::string(label));
        const auto found = measured.find(key);
        if (found != measured.end())
            return found->second;
        HFONT font = CreateFontIndirectW(&sized);
        if (!font)
            return INT_MAX;
        HGDIOBJ previous = SelectObject(dc, font);
        const std::wstring wideLabel = wide(std::string(label));
        SIZE need{};
        GetTextExtentPoint32W(dc, wideLabel.c_str(), static_cast<int>(wideLabel.size()), &need);
        SelectObject(dc, previous);
        DeleteObject(font);
        measured.emplace(key, static_cast<int>(need.cx));
        return static_cast<int>(need.cx);
    });
}

void fitPushButtonLabels(HWND dialog, const std::vector<HWND> &children)
{
    std::vector<HWND> buttons;
    for (HWND child : children)
        if (common::isPushButton(kindOf(child)))
            buttons.push_back(child);
    if (buttons.empty())
        return;
    // The controls' text font, which the dialog gave them all.
    auto *textFont = reinterpret_cast<HFONT>(SendMessageW(buttons.front(), WM_GETFONT, 0, 0));
    LOGFONTW description{};
    if (!textFont || !GetObjectW(textFont, sizeof description, &description))
        return;
    const int textSize = static_cast<int>(description.lfHeight < 0 ? -description.lfHeight : description.lfHeight);
    RECT unit{0, 0, 1, 0};
    MapDialogRect(dialog, &unit);
    HDC dc = GetDC(dialog);
    for (HWND button : buttons) {
        RECT face;
        GetClientRect(button, &face);
        const int size = buttonLabelSize(dc, description,
                                         common::ButtonFace{static_cast<int>(face.right), utf8(windowText(button))},
                                         static_cast<int>(unit.right));
        // A label with room at the dialog's font keeps that font; one that has none gets a smaller font
        // of its own, which the button deletes with itself.
        HFONT own = nullptr;
        if (size != textSize) {
            const LOGFONTW smaller = withTextSize(description, size);
            own = CreateFontIndirectW(&smaller);
        }
        HFONT font = own ? own : textFont;
        if (reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)) != font)
            SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        setFittedFont(button, own);
    }
    ReleaseDC(dialog, dc);
}

bool registerControlClasses(std::string *reason)
{
    static std::string failure;
    static const bool registered = [] {
        // The common-controls library (version 6, as the manifest asks) is loaded here, with the first
        // dialog, rather than at start-up: the main window alone needs none of it.
        if (HMODULE library = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            using Init = BOOL(WINAPI *)(const INITCOMMONCONTROLSEX *);
            if (auto init = reinterpret_cast<Init>(reinterpret_cast<void *>(GetProcAddress(library, "InitCommonControlsEx")))) {
                INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
                init(&common);
            }
        }
        // "bordlg" is the standard dialog class itself under our name, with its DLGWINDOWEXTRA bytes.
        if (!superclass(WC_DIALOG, L"bordlg", nullptr, nullptr, &failure) ||
            !superclass(L"BUTTON", L"BorBtn", pushButtonProc, &buttonProcedure, &failure) ||
            !superclass(L"BUTTON", L"BorRadio", radioButtonProc, &buttonProcedure, &failure) ||
            !superclass(L"BUTTON", L"BorCheck", checkBoxProc, &buttonProcedure, &failure) ||
            !superclass(L"STATIC", L"BorStatic", staticTextProc, &staticProcedure, &failure))
            return false;
        WNDCLASSEXW shade{};
        shade.cbSize = sizeof shade;
        shade.lpfnWndProc = shadeProc;
        shade.hInstance = instance();
        shade.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        shade.lpszClassName = L"BorShade";
        if (!RegisterClassExW(&shade) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            failure = "class BorShade: " + systemMessage(GetLastError());
            return false;
        }
        return true;
    }();
    if (!registered && reason)
        *reason = failure;
    return registered;
}

common::ControlKind kindOf(HWND control)
{
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return common::controlKind(utf8(name), static_cast<std::uint32_t>(GetWindowLongW(control, GWL_STYLE)));
}

} // namespace platform
