// Modal dialogs from the templates compiled into the program, run by the system's own dialog manager,
// and the calls that read their controls (GetDlgItem, SendMessage with BM_GETCHECK, GetWindowText) and
// the message box.
#include "platform/win32/win32_api.h"

#include "platform/common/call_checks.h"
#include "platform/common/screen_fit.h"
#include "platform/common/text_lines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <vector>

namespace platform {

namespace {

// The message through which a dialog tells the test seam that it runs: posted at the end of
// WM_INITDIALOG, it arrives as the first message of the dialog's own modal loop.
constexpr UINT shownMessage = WM_APP + 0x5EA;

std::vector<RunningDialog *> &runningDialogs()
{
    static std::vector<RunningDialog *> dialogs;
    return dialogs;
}

// ---- a click begun before a dialog was shown -------------------------------------------------------------

// A double click on OK must not act in the next dialog: the system sends its second click, a press of
// its own, to whatever control of the new dialog lies under the pointer (the next OK, which would skip
// that dialog). The presses of a double or triple click form one series (each press within the
// double-click time and rectangle of the one before, with the same button); a dialog takes nothing of a
// series that began before it was shown (press, double click, release, the drags between), as the Qt
// edition keeps it. A hook on the messages the thread takes out of its queue, the dialog manager's own
// loop included, turns those into WM_NULL.
struct ClickSeries {
    HHOOK hook = nullptr;
    unsigned long long presses = 0;       // every press so far, numbered from 1
    unsigned long long seriesStart = 0;   // the number of the press that began the running series
    DWORD lastTime = 0;
    POINT lastPoint{};
    int lastButton = 0;
};

ClickSeries &clickSeries()
{
    static ClickSeries series;
    return series;
}

// The button of a mouse message (1 left, 2 right, 3 middle, 0 for none) and whether it presses it; on
// the window's face and on its frame alike.
int mouseButton(UINT message, bool *press)
{
    *press = true;
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: return 1;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK: return 2;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK: return 3;
    }
    *press = false;
    switch (message) {
    case WM_LBUTTONUP: case WM_NCLBUTTONUP: return 1;
    case WM_RBUTTONUP: case WM_NCRBUTTONUP: return 2;
    case WM_MBUTTONUP: case WM_NCMBUTTONUP: return 3;
    }
    return 0;
}

// Where on the screen a mouse message happened: a frame's messages carry screen coordinates, the
// others the window's client coordinates.
POINT screenPointOf(const MSG &message)
{
    POINT point{static_cast<short>(LOWORD(message.lParam)), static_cast<short>(HIWORD(message.lParam))};
    if (message.message < WM_NCMOUSEMOVE || message.message > WM_NCMBUTTONDBLCLK)
        ClientToScreen(message.hwnd, &point);
    return point;
}

LRESULT CALLBACK clickSeriesHook(int code, WPARAM removal, LPARAM lParam)
{
    ClickSeries &series = clickSeries();
    if (code == HC_ACTION && removal == PM_REMOVE) {
        MSG &message = *reinterpret_cast<MSG *>(lParam);
        bool press = false;
        const int button = mouseButton(message.message, &press);
        const bool drag = message.message == WM_MOUSEMOVE && (message.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
        RunningDialog *dialog = button || drag ? runningDialog(GetAncestor(message.hwnd, GA_ROOT)) : nullptr;
        if (press) {
            const POINT point = screenPointOf(message);
            const bool continues = series.presses > 0 && button == series.lastButton &&
                                   message.time - series.lastTime < GetDoubleClickTime() &&
                                   2 * std::abs(point.x - series.lastPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                                   2 * std::abs(point.y - series.lastPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
            ++series.presses;
            if (!continues)
                series.seriesStart = series.presses;
            series.lastTime = message.time;
            series.lastPoint = point;
            series.lastButton = button;
            if (dialog)
                dialog->droppingSeries = series.seriesStart <= dialog->pressesBeforeShow;
        }
        if (dialog && dialog->droppingSeries)
            message.message = WM_NULL;
    }
    return CallNextHookEx(series.hook, code, removal, lParam);
}

// Notes that dialog is about to be shown: the series running now is not for it.
void watchClickSeries(RunningDialog &dialog)
{
    ClickSeries &series = clickSeries();
    if (!series.hook)
        series.hook = SetWindowsHookExW(WH_GETMESSAGE, clickSeriesHook, nullptr, GetCurrentThreadId());
    dialog.pressesBeforeShow = series.presses;
}

// ---- the template with our dialog font -------------------------------------------------------------------

// Skips a string-or-ordinal field of a template (menu, class, title) starting at offset; answers the
// offset after it, or 0 when the field runs past the end.
std::size_t skipField(const BYTE *data, std::size_t size, std::size_t offset)
{
    auto word = [&](std::size_t at) -> WORD {
        WORD value = 0;
        std::memcpy(&value, data + at, sizeof value);
        return value;
    };
    if (offset + 2 > size)
        return 0;
    if (word(offset) == 0x0000)
        return offset + 2;
    if (word(offset) == 0xFFFF)
        return offset + 4 <= size ? offset + 4 : 0;
    for (; offset + 2 <= size; offset += 2)
        if (word(offset) == 0)
            return offset + 2;
    return 0;
}

// The DIALOG resource with DS_SETFONT and our font at these points added to its header, the controls left as they
// are. Templates without a font would get the system's bold font, in which several texts do not fit
// their controls. The program's templates are DIALOG templates that name no font: an extended
// template (DIALOGEX) or one with a font of its own is refused, as is a broken one (empty).
std::vector<DWORD> withDialogFont(const void *resource, DWORD size, WORD points)
{
    const auto *data = static_cast<const BYTE *>(resource);
    if (size < 18)
        return {};
    WORD signature = 0;
    std::memcpy(&signature, data + 2, sizeof signature);
    DWORD style = 0;
    std::memcpy(&style, data, sizeof style);
    if (signature == 0xFFFF || (style & DS_SETFONT))
        return {};
    std::size_t offset = 18;
    for (int field = 0; field < 3 && offset; ++field)   // menu, class, title
        offset = skipField(data, size, offset);
    if (!offset)
        return {};

    std::vector<BYTE> bytes(data, data + offset);
    style |= DS_SETFONT;
    std::memcpy(bytes.data(), &style, sizeof style);
    auto append = [&bytes](const void *what, std::size_t count) {
        const auto *from = static_cast<const BYTE *>(what);
        bytes.insert(bytes.end(), from, from + count);
    };
    append(&points, sizeof points);
    append(dialogFontName, (std::wcslen(dialogFontName) + 1) * sizeof(wchar_t));
    // The controls start on the next DWORD boundary, so their own alignment holds.
    bytes.resize((bytes.size() + 3) & ~std::size_t(3), 0);
    const std::size_t controls = (offset + 3) & ~std::size_t(3);
    if (controls < size)
        bytes.insert(bytes.end(), data + controls, data + size);
    std::vector<DWORD> aligned((bytes.size() + 3) / 4, 0);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    return aligned;
}

// The dialog font's base units at these points and this resolution, as the dialog manager measures them:
// the average width of the 52 letters and the font's height.
SIZE measureBaseUnitsAt(WORD points, int dpi)
{
    SIZE base{0, 0};
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontW(-MulDiv(points, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, dialogFontName);
    if (screen && font) {
        HGDIOBJ previous = SelectObject(screen, font);
        static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE extent{};
        TEXTMETRICW metrics{};
        if (GetTextExtentPoint32W(screen, letters, 52, &extent) && GetTextMetricsW(screen, &metrics))
            base = SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
        SelectObject(screen, previous);
    }
    if (font)
        DeleteObject(font);
    if (screen)
        ReleaseDC(nullptr, screen);
    return base;
}

// The same, measured once for each size and resolution: making and measuring the font took a good part
// of a dialog's opening.
SIZE baseUnitsAt(WORD points, int dpi)
{
    static std::map<std::pair<WORD, int>, SIZE> measured;
    const auto key = std::make_pair(points, dpi);
    const auto found = measured.find(key);
    if (found != measured.end())
        return found->second;
    const SIZE base = measureBaseUnitsAt(points, dpi);
    if (base.cx > 0 && base.cy > 0)
        measured.emplace(key, base);
    return base;
}

// The points of the dialog font at which the dialog, frame and caption bar included, fits into the work
// area of its owner's monitor (of the primary monitor without an owner): dialogLayoutPoints where it fits
// so, otherwise the largest fewer points at which it does.
WORD layoutPointsToFit(const void *resource, DWORD size, HWND owner)
{
    const auto *data = static_cast<const BYTE *>(resource);
    if (size < 18)
        return dialogLayoutPoints;
    DWORD style = 0, extendedStyle = 0;
    short width = 0, height = 0;
    std::memcpy(&style, data, sizeof style);
    std::memcpy(&extendedStyle, data + 4, sizeof extendedStyle);
    std::memcpy(&width, data + 14, sizeof width);
    std::memcpy(&height, data + 16, sizeof height);
    if (style & DS_MODALFRAME)
        extendedStyle |= WS_EX_DLGMODALFRAME;
    HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                             : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info))
        return dialogLayoutPoints;
    const int dpi = owner ? static_cast<int>(GetDpiForWindow(owner)) : static_cast<int>(GetDpiForSystem());
    const RECT &work = info.rcWork;
    const int points = fittingFontSize(dialogLayoutPoints, 4, {work.left, work.top, work.right - work.left, work.bottom - work.top},
                                       [&](int candidate) {
                                           const SIZE base = baseUnitsAt(static_cast<WORD>(candidate), dpi);
                                           RECT frame{0, 0, MulDiv(width, base.cx, 4), MulDiv(height, base.cy, 8)};
                                           AdjustWindowRectExForDpi(&frame, style & ~DS_SETFONT, FALSE, extendedStyle,
                                                                    static_cast<UINT>(dpi));
                                           return ScreenSize{frame.right - frame.left, frame.bottom - frame.top};
                                       });
    return static_cast<WORD>(points);
}

// ---- reading a DIALOG resource -------------------------------------------------------------------------

// Reads the words of a resource in order; past its end every read gives 0 and ok turns false.
struct ResourceReader {
    const BYTE *data;
    std::size_t size;
    std::size_t at = 0;
    bool ok = true;

    WORD word()
    {
        if (at + 2 > size) {
            ok = false;
            return 0;
        }
        WORD value = 0;
        std::memcpy(&value, data + at, sizeof value);
        at += 2;
        return value;
    }
    DWORD dword()
    {
        const DWORD low = word();
        return low | (DWORD(word()) << 16);
    }
    void alignToDword() { at = (at + 3) & ~std::size_t(3); }
    // A string or an ordinal (0xFFFF and a number): the string in UTF-8, or "" and the number.
    std::string field(WORD *ordinal = nullptr)
    {
        const WORD first = word();
        if (first == 0xFFFF) {
            const WORD number = word();
            if (ordinal)
                *ordinal = number;
            return std::string();
        }
        std::wstring text;
        for (WORD unit = first; ok && unit; unit = word())
            text += static_cast<wchar_t>(unit);
        return utf8(text);
    }
};

// The standard classes a template names by number.
std::string standardClass(WORD atom)
{
    switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return "#" + std::to_string(atom);
    }
}

// ---- the one dialog procedure ------------------------------------------------------------------------------

// The message through which a dialog sets its controls' font again after the system has scaled the
// dialog to another monitor's resolution (which hands the controls the scaled layout font).
constexpr UINT refontMessage = WM_APP + 0x5EB;

// Gives every control (children, the dialog's child windows) the text font: the dialog's own font (the
// layout font) at dialogTextPoints, at the resolution the dialog font was made for.
void setTextFont(HWND window, RunningDialog &dialog, const std::vector<HWND> &children)
{
    LOGFONTW description{};
    auto *layoutFont = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (!layoutFont || !GetObjectW(layoutFont, sizeof description, &description))
        return;
    const LONG layoutHeight = description.lfHeight < 0 ? -description.lfHeight : description.lfHeight;
    description.lfHeight = -MulDiv(static_cast<int>(layoutHeight), dialogTextPoints, dialogLayoutPoints);
    description.lfWidth = 0;
    HFONT font = CreateFontIndirectW(&description);
    if (!font)
        return;
    for (HWND child : children)
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (dialog.textFont)
        DeleteObject(dialog.textFont);
    dialog.textFont = font;
    if (IsWindowVisible(window))
        InvalidateRect(window, nullptr, TRUE);   // a dialog not shown yet is painted in full when it is
}

// A dialog without a caption bar is still named, by its first text, for screen readers and the task list.
void nameByFirstText(HWND dialog, const DialogResource &resource)
{
    if (GetWindowTextLengthW(dialog) > 0)
        return;
    const std::string name = common::nameWithoutCaption(resource.controls);
    if (!name.empty())
        SetWindowTextW(dialog, wide(name).c_str());
}

// The edits take text of any length, as the templates' fields have no limit (the system's edit stops at
// 32767 characters until told otherwise).
void liftEditLimits(const std::vector<HWND> &children)
{
    for (HWND child : children)
        if (kindOf(child) == common::ControlKind::Edit)
            SendMessageW(child, EM_SETLIMITTEXT, 0, 0);
}

// Every dialog runs on this procedure, which hands each message to the program's DialogProc.
INT_PTR CALLBACK dialogTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto *dialog = reinterpret_cast<RunningDialog *>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        dialog->window = window;
        // The controls are asked of the system once for all the steps below: under Wine every step
        // from one child window to the next is a round trip to the window server.
        const std::vector<HWND> children = childWindows(window);
        setTextFont(window, *dialog, children);
        nameByFirstText(window, dialog->resource);
        liftEditLimits(children);
        fitPushButtonLabels(window, children);
        bool defaultFocus = dialog->procedure ? dialog->procedure(handle(window), message, wParam, 0) : true;
        if (defaultFocus && !dialog->ended) {
            // The first control with a tab stop gets the focus as the dialog manager moves it everywhere
            // else, so that a push button there is the one Enter presses (the template's default
            // button again once the focus leaves the push buttons).
            const std::size_t first = common::firstFocus(dialogItems(children));
            if (first < children.size()) {
                SendMessageW(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(children[first]), TRUE);
                defaultFocus = false;
            }
        }
        if (!dialog->ended) {
            // The focus mark shows from the start, not only after the first key, as keyboard users expect.
            SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
            if (hooks().dialogShown)
                PostMessageW(window, shownMessage, 0, 0);
        }
        return defaultFocus ? TRUE : FALSE;
    }
    RunningDialog *dialog = runningDialog(window);
    if (!dialog)
        return FALSE;
    if (message == WM_CTLCOLORDLG)
        return reinterpret_cast<INT_PTR>(faceBrush());   // the dialog's background is the library's face
    if (message == WM_DPICHANGED) {
        PostMessageW(window, refontMessage, 0, 0);
        return FALSE;   // the system scales the dialog and its layout font
    }
    if (message == refontMessage) {
        const std::vector<HWND> children = childWindows(window);
        setTextFont(window, *dialog, children);
        fitPushButtonLabels(window, children);
        return TRUE;
    }
    if (message == shownMessage) {
        // The dialog manager shows a modal dialog once its queue is empty; the seam acts on it shown.
        if (!IsWindowVisible(window)) {
            ShowWindow(window, SW_SHOWNORMAL);
            UpdateWindow(window);
        }
        if (!dialog->ended && hooks().dialogShown)
            hooks().dialogShown(handle(window));
        return TRUE;
    }
    if (!dialog->procedure)
        return FALSE;
    return dialog->procedure(handle(window), message, wParam, lParam) ? TRUE : FALSE;
}

// ---- the message box's buttons ---------------------------------------------------------------------------

// The message box that MessageBox shows on this thread: once the system has built it, each of its
// buttons is labelled in the dialogs' text font at the box's resolution, or a smaller one where its label
// does not fit; the box's fonts are deleted when it is gone.
struct ShownBox {
    HHOOK hook = nullptr;
    bool fitted = false;
    std::vector<HFONT> fonts;
};
thread_local ShownBox *shownBox = nullptr;

bool hasClass(HWND window, const wchar_t *name)
{
    wchar_t className[32]{};
    GetClassNameW(window, className, 32);
    return CompareStringOrdinal(className, -1, name, -1, TRUE) == CSTR_EQUAL;
}

// Gives the buttons of box, a window that is no dialog of ours, the dialogs' fonts: the layout font's
// base units measured as the dialog manager measures them, the text font taken from the layout font as
// setTextFont takes it, and each button's label size from its own face.
void fitMessageBoxButtons(HWND box, ShownBox &shown)
{
    HDC dc = GetDC(box);
    LOGFONTW layout{};
    layout.lfHeight = -MulDiv(dialogLayoutPoints, GetDeviceCaps(dc, LOGPIXELSY), 72);
    layout.lfWeight = FW_NORMAL;
    layout.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(layout.lfFaceName, dialogFontName, LF_FACESIZE - 1);
    if (HFONT layoutFont = CreateFontIndirectW(&layout)) {
        HGDIOBJ previous = SelectObject(dc, layoutFont);
        const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE extent{};
        GetTextExtentPoint32W(dc, letters, 52, &extent);
        SelectObject(dc, previous);
        DeleteObject(layoutFont);
        const int baseX = static_cast<int>((extent.cx / 26 + 1) / 2);
        const LOGFONTW text = withTextSize(layout, MulDiv(-layout.lfHeight, dialogTextPoints, dialogLayoutPoints));
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!hasClass(child, L"Button"))
                continue;
            RECT face;
            GetClientRect(child, &face);
            const LOGFONTW label = withTextSize(
                text, buttonLabelSize(dc, text, common::ButtonFace{static_cast<int>(face.right), utf8(windowText(child))},
                                      MulDiv(1, baseX, 4)));
            if (HFONT font = CreateFontIndirectW(&label)) {
                shown.fonts.push_back(font);
                SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            }
        }
    }
    ReleaseDC(box, dc);
}

LRESULT CALLBACK messageBoxHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE && shownBox && !shownBox->fitted) {
        auto *box = reinterpret_cast<HWND>(wParam);
        if (hasClass(box, L"#32770") && !runningDialog(box)) {
            shownBox->fitted = true;
            fitMessageBoxButtons(box, *shownBox);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void showMessageBox(HWND owner, const std::wstring &text, const std::wstring &caption, UINT type)
{
    ShownBox box;
    ShownBox *outer = shownBox;
    shownBox = &box;
    box.hook = SetWindowsHookExW(WH_CBT, messageBoxHook, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    if (box.hook)
        UnhookWindowsHookEx(box.hook);
    shownBox = outer;
    for (HFONT font : box.fonts)
        DeleteObject(font);
}

std::string messageInLines(const std::string &text, HWND owner)
{
    const UINT dpi = owner ? GetDpiForWindow(owner) : GetDpiForSystem();
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return text;
    HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    HDC screen = GetDC(nullptr);
    std::string lines = text;
    if (font && screen) {
        HGDIOBJ previous = SelectObject(screen, font);
        const auto measure = [screen](std::string_view line) {
            const std::wstring wide = platform::wide(std::string(line));
            SIZE extent{};
            GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &extent);
            return static_cast<int>(extent.cx);
        };
        static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE extent{};
        GetTextExtentPoint32W(screen, letters, 52, &extent);
        const int baseX = (extent.cx / 26 + 1) / 2;
        lines = breakIntoLines(text, MulDiv(messageTextUnits, baseX, 4), measure);
        SelectObject(screen, previous);
    }
    if (screen)
        ReleaseDC(nullptr, screen);
    if (font)
        DeleteObject(font);
    return lines;
}

bool readDialogResource(const void *resource, DWORD size, DialogResource *dialog)
{
    ResourceReader reader{static_cast<const BYTE *>(resource), size};
    const DWORD style = reader.dword();
    if ((style >> 16) == 0xFFFF && (style & 0xFFFF) == 1)
        return false;   // a DIALOGEX resource, which the program's script has none of
    reader.dword();     // the extended style
    const WORD count = reader.word();
    for (int i = 0; i < 4; ++i)
        reader.word();  // x, y, width, height
    reader.field();     // menu
    reader.field();     // class
    dialog->style = style;
    dialog->caption = reader.field();
    if (style & DS_SETFONT) {
        reader.word();
        reader.field();
    }
    dialog->controls.clear();
    for (WORD i = 0; i < count && reader.ok; ++i) {
        reader.alignToDword();
        common::Control control;
        control.style = reader.dword();
        reader.dword();   // the extended style
        control.x = static_cast<short>(reader.word());
        control.y = static_cast<short>(reader.word());
        control.width = static_cast<short>(reader.word());
        control.height = static_cast<short>(reader.word());
        control.id = static_cast<short>(reader.word());   // IDC_STATIC is -1, as the script writes it
        WORD atom = 0;
        control.className = reader.field(&atom);
        if (control.className.empty())
            control.className = standardClass(atom);
        control.text = reader.field();
        reader.at += reader.word();   // creation data
        dialog->controls.push_back(std::move(control));
    }
    return reader.ok;
}

const void *findDialogResource(const std::string &name, DWORD *size)
{
    HRSRC found = FindResourceW(instance(), wide(name).c_str(), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(instance(), found) : nullptr;
    const void *resource = loaded ? LockResource(loaded) : nullptr;
    *size = resource ? SizeofResource(instance(), found) : 0;
    return resource;
}

RunningDialog *runningDialog(HWND window)
{
    if (!window)
        return nullptr;
    for (RunningDialog *dialog : runningDialogs())
        if (dialog->window == window)
            return dialog;
    return nullptr;
}

std::vector<HWND> childWindows(HWND dialog)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

std::vector<common::DialogItem> dialogItems(HWND dialog, std::vector<HWND> *windows)
{
    *windows = childWindows(dialog);
    return dialogItems(*windows);
}

std::vector<common::DialogItem> dialogItems(const std::vector<HWND> &windows)
{
    std::vector<common::DialogItem> items;
    for (HWND child : windows) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        common::DialogItem item;
        item.className = utf8(name);
        item.style = static_cast<std::uint32_t>(GetWindowLongW(child, GWL_STYLE));
        item.id = static_cast<short>(GetDlgCtrlID(child));
        item.visible = (item.style & WS_VISIBLE) != 0;   // its own flag: the dialog may not be shown yet
        item.enabled = IsWindowEnabled(child) != FALSE;
        const common::ControlKind kind = common::controlKind(item.className, item.style);
        if (kind == common::ControlKind::RadioButton || kind == common::ControlKind::CheckBox ||
            kind == common::ControlKind::ThreeStateCheckBox)
            item.checked = SendMessageW(child, BM_GETCHECK, 0, 0) != BST_UNCHECKED;
        items.push_back(std::move(item));
    }
    return items;
}

bool arrowKey(HWND button, WPARAM key)
{
    common::DialogKey dialogKey{};
    switch (key) {
    case VK_UP: dialogKey = common::DialogKey::Up; break;
    case VK_DOWN: dialogKey = common::DialogKey::Down; break;
    case VK_LEFT: dialogKey = common::DialogKey::Left; break;
    case VK_RIGHT: dialogKey = common::DialogKey::Right; break;
    default: return false;
    }
    HWND dialog = GetParent(button);
    if (!runningDialog(dialog))
        return false;
    std::vector<HWND> windows;
    const std::vector<common::DialogItem> items = dialogItems(dialog, &windows);
    const auto at = std::find(windows.begin(), windows.end(), button);
    const common::KeyAnswer answer =
        common::keyAnswer(items, at == windows.end() ? common::noItem : static_cast<std::size_t>(at - windows.begin()), dialogKey);
    if (!answer.handled)
        return false;
    // As the dialog manager moves the focus (the default push button follows it) and as the mouse
    // chooses a radio button.
    if (answer.focus < windows.size())
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(windows[answer.focus]), TRUE);
    if (answer.click < windows.size())
        SendMessageW(windows[answer.click], BM_CLICK, 0, 0);
    return true;
}

int runDialog(const std::string &templateName, HWND owner, DialogProc procedure)
{
    if (!registerControlClasses())
        return -1;
    DWORD size = 0;
    const void *resource = findDialogResource(templateName, &size);
    if (!resource)
        return -1;
    RunningDialog dialog;
    if (!readDialogResource(resource, size, &dialog.resource))
        dialog.resource = DialogResource{};
    const std::vector<DWORD> dialogTemplate = withDialogFont(resource, size, layoutPointsToFit(resource, size, owner));
    if (dialogTemplate.empty())
        return -1;

    dialog.templateName = templateName;
    dialog.procedure = procedure;
    runningDialogs().push_back(&dialog);
    watchClickSeries(dialog);
    const INT_PTR result = DialogBoxIndirectParamW(instance(), reinterpret_cast<const DLGTEMPLATE *>(dialogTemplate.data()),
                                                   owner, dialogTrampoline, reinterpret_cast<LPARAM>(&dialog));
    runningDialogs().erase(std::find(runningDialogs().begin(), runningDialogs().end(), &dialog));
    if (dialog.textFont)
        DeleteObject(dialog.textFont);
    return static_cast<int>(result);
}

} // namespace platform

using platform::hwnd;

int DialogBox(const char *templateName, Handle owner, DialogProc procedure)
{
    if (!templateName)
        return -1;
    return platform::runDialog(templateName, hwnd(owner), procedure);
}

bool EndDialog(Handle dialog, int result)
{
    platform::RunningDialog *running = platform::runningDialog(hwnd(dialog));
    if (!running)
        return false;
    running->ended = true;
    running->result = result;
    return ::EndDialog(running->window, result) != FALSE;
}

Handle GetDlgItem(Handle dialog, int id)
{
    return dialog ? platform::handle(::GetDlgItem(hwnd(dialog), id)) : nullptr;
}

LResult SendMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    if (const auto first = platform::common::sendMessageFirst(window, message, wParam, lParam, platform::hooks().sendMessage))
        return *first;
    return ::SendMessageW(hwnd(window), message, wParam, lParam);
}

int GetWindowText(Handle window, char *buffer, int room)
{
    if (const auto first = platform::common::windowTextFirst(window, buffer, room))
        return *first;
    return platform::common::copyWindowText(platform::utf8(platform::windowText(hwnd(window))), buffer, room);
}

int MessageBox(Handle owner, const char *text, const char *caption, unsigned type)
{
    const platform::common::MessageBoxTexts texts = platform::common::messageBoxTexts(text, caption);
    if (platform::common::messageBoxAnswered(texts, type, platform::hooks().messageBox))
        return IDOK;
    platform::showMessageBox(hwnd(owner), platform::wide(platform::messageInLines(texts.text, hwnd(owner))),
                             platform::wide(texts.caption), type);
    return IDOK;
}
