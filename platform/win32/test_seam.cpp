// The test seam on Win32: acts on the program's modal dialogs through the system's own dialog manager,
// with the messages a mouse click and the keyboard deliver (BM_CLICK, WM_KEYDOWN/WM_KEYUP and the
// characters they translate to, WM_SYSCOMMAND for the close box), and answers message boxes. Linked
// into the test runner only.
#include "platform/win32/win32_api.h"

#include "platform/test_seam.h"
#include "platform/test_seam_queue.h"
#include "platform/win32/test_seam_png.h"
#include "platform/win32/test_seam_win32.h"

#include <cstdlib>
#include <cwchar>
#include <optional>
#include <oleacc.h>

namespace seam {

namespace {

HWND dialogWindow(const DialogDriver &driver) { return platform::hwnd(driver.dialog); }

HWND controlOf(const DialogDriver &driver, int id)
{
    HWND dialog = dialogWindow(driver);
    return dialog ? GetDlgItem(dialog, id) : nullptr;
}

bool ended(HWND dialog)
{
    platform::RunningDialog *running = platform::runningDialog(dialog);
    return !running || running->ended;
}

// Hands on what the keyboard and mouse put into the queue, as the dialog's own modal loop does (the
// dialog manager's IsDialogMessage first), until the queue is empty or the dialog has ended.
void pump(HWND dialog)
{
    MSG message;
    while (!ended(dialog) && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));   // for the program's own loop
            return;
        }
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

// The control a click at this point of the dialog reaches: the topmost visible control there; frames
// and lines let clicks through.
HWND controlAt(HWND dialog, POINT point)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || (GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT))
            continue;
        RECT area;
        GetWindowRect(child, &area);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&area), 2);
        if (PtInRect(&area, point))
            return child;
    }
    return nullptr;
}

POINT centreIn(HWND dialog, HWND control)
{
    RECT area;
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&area), 2);
    return POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

// Posts a left click at local, a point of target, and lets dialog take it.
void postClick(HWND dialog, HWND target, POINT local)
{
    const LPARAM position = MAKELPARAM(local.x, local.y);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, position);
    PostMessageW(target, WM_LBUTTONUP, 0, position);
    pump(dialog);
}

// A left click on the centre of the control, as the mouse delivers it: to whatever lies on top there,
// nothing for a disabled control. A click at the point of the one before waits out the double-click
// time first, so that the seam's clicks are separate clicks, never a double click.
void clickControl(HWND dialog, HWND control)
{
    if (!control || !IsWindowVisible(control))
        return;
    const POINT centre = centreIn(dialog, control);
    HWND target = controlAt(dialog, centre);
    if (!target || !IsWindowEnabled(target))
        return;
    static POINT lastPoint{-1, -1};
    static DWORD lastTime = 0;
    POINT onScreen = centre;
    MapWindowPoints(dialog, nullptr, &onScreen, 1);
    const DWORD since = GetTickCount() - lastTime;
    if (2 * std::abs(onScreen.x - lastPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
        2 * std::abs(onScreen.y - lastPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) && since <= GetDoubleClickTime())
        Sleep(GetDoubleClickTime() - since + 50);   // with room for the clock's own steps
    POINT local = centre;
    MapWindowPoints(dialog, target, &local, 1);
    lastPoint = onScreen;
    lastTime = GetTickCount();
    postClick(dialog, target, local);
}

// The window a key goes to: the one with the focus when it lies in the dialog, else the dialog.
HWND keyTarget(HWND dialog)
{
    HWND focus = GetFocus();
    return focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
}

constexpr UINT virtualKeys[] = {VK_TAB,   VK_UP,     VK_DOWN,   VK_LEFT, VK_RIGHT, VK_SPACE,
                                VK_RETURN, VK_ESCAPE, VK_F4,     VK_F10,  VK_MENU};

// One key pressed and released with its modifiers held, as the keyboard delivers it to the focused
// window: the modifiers in the thread's key state, WM_KEYDOWN (WM_SYSKEYDOWN with Alt), its character
// by TranslateMessage, and WM_KEYUP to whatever has the focus then.
void pressVirtualKey(HWND dialog, UINT key, unsigned modifiers)
{
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE held[256];
    std::copy(saved, saved + 256, held);
    auto hold = [&held](UINT a, UINT b) { held[a] = held[b] = 0x80; };
    if (modifiers & ShiftModifier)
        hold(VK_SHIFT, VK_LSHIFT);
    if (modifiers & ControlModifier)
        hold(VK_CONTROL, VK_LCONTROL);
    if (modifiers & AltModifier)
        hold(VK_MENU, VK_LMENU);
    SetKeyboardState(held);

    const bool alt = (modifiers & AltModifier) != 0;
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    const LPARAM down = 1 | scan | (alt ? LPARAM(1) << 29 : 0);
    const LPARAM up = down | (LPARAM(1) << 30) | (LPARAM(1) << 31);
    PostMessageW(keyTarget(dialog), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, down);
    pump(dialog);
    if (!ended(dialog)) {
        PostMessageW(keyTarget(dialog), alt ? WM_SYSKEYUP : WM_KEYUP, key, up);
        pump(dialog);
    }
    SetKeyboardState(saved);
}

void dialogShown(Handle shown)
{
    HWND window = platform::hwnd(shown);
    platform::RunningDialog *dialog = platform::runningDialog(window);
    if (!dialog)
        return;
    queue::dialogShown(queue::ShownDialog{
        shown, dialog->templateName, [window] { SetForegroundWindow(window); },
        [dialog] { return dialog->ended; }, [window] { EndDialog(platform::handle(window), -1); }});
}

// The runner links the seam, so every test runs with it: no dialog waits for a person.
const bool installed = (queue::install(), true);

Rect rectOf(const RECT &r) { return Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// ---- what a screen reader reads ------------------------------------------------------------------------

using platform::common::ControlKind;

// What the system's accessibility interface (MSAA, oleacc) says of a window itself: its role and name,
// as a screen reader asks for them; false where it gives no object for the window.
struct Accessible {
    std::string role;
    std::string name;
};

// IID_IAccessible by its value: the import library gives the name as a function of oleacc.dll.
constexpr IID accessibleInterface = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

bool readAccessible(HWND window, LONG object, Accessible *out)
{
    static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);   // once, for the thread
    (void)com;
    IAccessible *accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(object), accessibleInterface,
                                          reinterpret_cast<void **>(&accessible))) || !accessible)
        return false;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4)
        out->role = roleName(static_cast<int>(role.lVal));
    VariantClear(&role);
    BSTR name = nullptr;
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
        out->name = platform::utf8(name, static_cast<int>(SysStringLen(name)));
        SysFreeString(name);
    }
    accessible->Release();
    return true;
}

RECT rectInDialog(HWND dialog, HWND control)
{
    RECT area;
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&area), 2);
    return area;
}

// The pixel height of the font a control draws its text in (its character height, as a font of that
// size is asked for with a negative height).
int fontHeightOf(HWND control)
{
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading);
}

// The room a control's text needs as the system draws it in the control's font: texts wrap within
// their width; check boxes and radio buttons draw one line beside their indicator, push buttons one
// line inside their bevel.
SIZE textNeed(HWND control, ControlKind kind)
{
    const std::wstring text = platform::windowText(control);
    if (text.empty() || kind == ControlKind::Edit || platform::common::isFrameOrLine(kind))
        return SIZE{0, 0};
    RECT client;
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT need{0, 0, client.right - seam::textMargin(client.right), 0};
    SIZE result{0, 0};
    if (kind == ControlKind::Static) {
        const LONG style = GetWindowLongW(control, GWL_STYLE) & platform::common::controlTypeMask;
        const UINT align = style == SS_CENTER ? DT_CENTER : style == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | align);
        result = SIZE{need.right - need.left, need.bottom - need.top};
    } else {
        DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);
        result = SIZE{need.right - need.left, need.bottom - need.top};
        if (platform::common::isPushButton(kind)) {
            result.cx += 2 * (GetSystemMetrics(SM_CXEDGE) + 1);
            result.cy += 2 * (GetSystemMetrics(SM_CYEDGE) + 1);
        } else {
            // The indicator and the gap before the text, as the button draws them.
            SIZE zero{};
            GetTextExtentPoint32W(dc, L"0", 1, &zero);
            result.cx += MulDiv(13, GetDeviceCaps(dc, LOGPIXELSX), 96) + zero.cx / 2;
        }
    }
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return result;
}

// ---- a picture of a window ---------------------------------------------------------------------------

// The window with its frame as it stands on the screen, painted afresh.
bool saveWindowImage(HWND window, const std::string &path)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT area;
    GetWindowRect(window, &area);
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void *bits = nullptr;
    HBITMAP bitmap = platform::topDownBitmap(memory, width, height, &bits);
    bool captured = false;
    if (bitmap && bits) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        // What the window shows, copied from its own device context (Wine's PrintWindow draws the
        // dialog's background only, without its controls).
        HDC windowDc = GetWindowDC(window);
        captured = BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != FALSE;
        ReleaseDC(window, windowDc);
        GdiFlush();
        SelectObject(memory, previous);
    }
    std::vector<unsigned char> rgb;
    if (captured) {
        const auto *pixels = static_cast<const unsigned char *>(bits);
        rgb.reserve(static_cast<std::size_t>(width) * height * 3);
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
            rgb.push_back(pixels[i * 4 + 2]);
            rgb.push_back(pixels[i * 4 + 1]);
            rgb.push_back(pixels[i * 4 + 0]);
        }
    }
    if (bitmap)
        DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return captured && writePng(path, width, height, rgb);
}

} // namespace

// ---- the driver -------------------------------------------------------------------------------------------

std::string DialogDriver::templateName() const
{
    platform::RunningDialog *running = platform::runningDialog(dialogWindow(*this));
    return running ? running->templateName : std::string();
}

std::string DialogDriver::caption() const { return platform::utf8(platform::windowText(dialogWindow(*this))); }

void DialogDriver::click(int id) { clickControl(dialogWindow(*this), controlOf(*this, id)); }

void DialogDriver::type(int id, const std::string &utf8)
{
    HWND dialog = dialogWindow(*this);
    HWND control = controlOf(*this, id);
    if (!control)
        return;
    clickControl(dialog, control);
    // One character message per UTF-16 unit, as the keyboard's translation delivers them.
    for (const wchar_t unit : platform::wide(utf8)) {
        if (ended(dialog))
            return;
        PostMessageW(keyTarget(dialog), WM_CHAR, unit, 1);
        pump(dialog);
    }
}

void DialogDriver::paste(int id, const std::string &utf8)
{
    HWND dialog = dialogWindow(*this);
    HWND control = controlOf(*this, id);
    if (!control)
        return;
    clickControl(dialog, control);
    const std::wstring text = platform::wide(utf8);
    if (!OpenClipboard(dialog))
        return;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory) {
        auto *to = static_cast<wchar_t *>(GlobalLock(memory));
        std::copy(text.c_str(), text.c_str() + text.size() + 1, to);
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
    // Ctrl+V as the edit receives it: the character the keyboard's translation makes of it.
    PostMessageW(keyTarget(dialog), WM_CHAR, 0x16, 1);
    pump(dialog);
}

void DialogDriver::pressEnter() { pressKey(Key::Enter); }

void DialogDriver::pressEscape() { pressKey(Key::Escape); }

void DialogDriver::pressKey(Key key, unsigned modifiers)
{
    pressVirtualKey(dialogWindow(*this), virtualKeys[static_cast<int>(key)], modifiers);
}

void DialogDriver::clickCloseBox()
{
    HWND dialog = dialogWindow(*this);
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    pump(dialog);
}

void DialogDriver::altF4() { pressKey(Key::F4, AltModifier); }

bool DialogDriver::isChecked(int id) const
{
    HWND control = controlOf(*this, id);
    return control && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int DialogDriver::focusedId() const
{
    HWND dialog = dialogWindow(*this);
    HWND focus = GetFocus();
    if (!dialog || !focus || !IsChild(dialog, focus))
        return noControl;
    return static_cast<short>(GetDlgCtrlID(focus));   // IDC_STATIC as -1, as the template has it
}

std::vector<ControlView> DialogDriver::controls() const
{
    std::vector<ControlView> views;
    HWND dialog = dialogWindow(*this);
    if (!dialog)
        return views;
    // The dialog's child windows in their order, which is the template's, each as the system's
    // accessibility interface gives it.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const ControlKind kind = platform::kindOf(child);
        ControlView view;
        view.id = static_cast<short>(GetDlgCtrlID(child));   // IDC_STATIC as -1, as the template has it
        Accessible accessible;
        if (readAccessible(child, OBJID_CLIENT, &accessible)) {
            view.role = accessible.role;
            view.name = accessible.name;
        }
        const RECT area = rectInDialog(dialog, child);
        view.rect = rectOf(area);
        view.onTop = controlAt(dialog, centreIn(dialog, child)) == child;
        const SIZE need = textNeed(child, kind);
        view.textWidth = need.cx;
        view.textHeight = need.cy;
        view.fontHeight = need.cx > 0 ? fontHeightOf(child) : 0;
        views.push_back(view);
    }
    return views;
}

std::string DialogDriver::accessibleName() const
{
    Accessible accessible;
    return readAccessible(dialogWindow(*this), OBJID_CLIENT, &accessible) ? accessible.name : std::string();
}

std::vector<ControlView> DialogDriver::groups() const
{
    // The objects of the grouping role among the children the system's tree gives the dialog.
    std::vector<ControlView> views;
    IAccessible *dialog = nullptr;
    if (FAILED(AccessibleObjectFromWindow(dialogWindow(*this), static_cast<DWORD>(OBJID_CLIENT), accessibleInterface,
                                          reinterpret_cast<void **>(&dialog))) || !dialog)
        return views;
    LONG count = 0;
    dialog->get_accChildCount(&count);
    std::vector<VARIANT> children(static_cast<std::size_t>(count > 0 ? count : 0));
    LONG obtained = 0;
    if (count > 0 && SUCCEEDED(AccessibleChildren(dialog, 0, count, children.data(), &obtained))) {
        for (LONG i = 0; i < obtained; ++i) {
            VARIANT &child = children[static_cast<std::size_t>(i)];
            IAccessible *object = nullptr;
            if (child.vt == VT_DISPATCH && child.pdispVal)
                child.pdispVal->QueryInterface(accessibleInterface, reinterpret_cast<void **>(&object));
            VARIANT self;
            VariantInit(&self);
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            VARIANT role;
            VariantInit(&role);
            if (object && SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4 &&
                role.lVal == ROLE_SYSTEM_GROUPING) {
                ControlView view;
                view.role = roleName(static_cast<int>(role.lVal));
                BSTR name = nullptr;
                if (SUCCEEDED(object->get_accName(self, &name)) && name) {
                    view.name = platform::utf8(name, static_cast<int>(SysStringLen(name)));
                    SysFreeString(name);
                }
                views.push_back(view);
            }
            VariantClear(&role);
            if (object)
                object->Release();
            VariantClear(&child);
        }
    }
    dialog->Release();
    return views;
}

bool DialogDriver::hasCaptionBar() const
{
    return (GetWindowLongW(dialogWindow(*this), GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

TitleBarView DialogDriver::titleBar() const
{
    const LONG style = GetWindowLongW(dialogWindow(*this), GWL_STYLE);
    if ((style & WS_CAPTION) != WS_CAPTION)
        return TitleBarView{};
    return TitleBarView{(style & WS_SYSMENU) != 0, (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0};
}

Rect DialogDriver::frame() const { return windowFrame(dialog); }

Rect DialogDriver::client() const { return clientArea(dialog); }

int DialogDriver::baseUnitX() const
{
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialogWindow(*this), &units);
    return units.right;
}

int DialogDriver::baseUnitY() const
{
    RECT units{0, 0, 4, 8};
    MapDialogRect(dialogWindow(*this), &units);
    return units.bottom;
}

bool DialogDriver::saveImage(const std::string &pngPath) const { return saveWindowImage(dialogWindow(*this), pngPath); }

namespace {

// The buttons of the message box on show, read once the system shows it, and the box closed with OK.
std::vector<ControlView> *readBoxInto = nullptr;

BOOL CALLBACK findMessageBox(HWND window, LPARAM found)
{
    wchar_t className[16]{};
    GetClassNameW(window, className, 16);
    if (IsWindowVisible(window) && std::wcscmp(className, L"#32770") == 0 && !platform::runningDialog(window)) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The thread's message box once the system shows it, which ends the timer that waits for it; nullptr
// while there is none yet.
HWND messageBoxOnShow(UINT_PTR timer)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findMessageBox, reinterpret_cast<LPARAM>(&box));
    if (box)
        KillTimer(nullptr, timer);
    return box;
}

VOID CALLBACK readMessageBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = readBoxInto ? messageBoxOnShow(timer) : nullptr;
    if (!box)
        return;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16]{};
        GetClassNameW(child, className, 16);
        if (_wcsicmp(className, L"Button") != 0 || !IsWindowVisible(child))
            continue;
        ControlView view;
        view.id = GetDlgCtrlID(child);
        view.role = "push button";
        view.name = platform::utf8(platform::common::withoutAccessKeys(platform::windowText(child)));
        view.rect = rectOf(rectInDialog(box, child));
        const SIZE need = textNeed(child, ControlKind::PushButton);
        view.textWidth = need.cx;
        view.textHeight = need.cy;
        view.fontHeight = fontHeightOf(child);
        readBoxInto->push_back(view);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// BM_SETCHECK, which only tests send: a check box given the third state becomes a three-state one first,
// by the rule every backend shares (the system takes the third state only from a three-state box and
// makes it a tick on any other).
bool setCheck(Handle window, unsigned message, WParam wParam, LParam, LResult *)
{
    if (message != BM_SETCHECK)
        return false;
    HWND box = platform::hwnd(window);
    wchar_t name[64] = {};
    GetClassNameW(box, name, 64);
    const auto style = static_cast<std::uint32_t>(GetWindowLongW(box, GWL_STYLE));
    const platform::common::SetCheckAnswer answer = platform::common::setCheck(platform::utf8(name), style, wParam);
    constexpr std::uint32_t type = platform::common::controlTypeMask;
    if (answer.state >= 0 && (answer.style & type) != (style & type))
        SendMessageW(box, BM_SETSTYLE, answer.style & type, TRUE);
    return false;   // the system's own BM_SETCHECK does the rest
}

} // namespace

void queue::install() { installHooks(seam::dialogShown, setCheck); }

// ---- window state -------------------------------------------------------------------------------------

bool isEnabled(Handle window) { return window && IsWindowEnabled(platform::hwnd(window)); }

bool isActiveWindow(Handle window)
{
    return window && GetActiveWindow() == GetAncestor(platform::hwnd(window), GA_ROOT);
}

bool isVisible(Handle window) { return window && IsWindowVisible(platform::hwnd(window)); }

bool isNormalState(Handle window)
{
    return window && !IsIconic(platform::hwnd(window)) && !IsZoomed(platform::hwnd(window));
}

Rect availableArea(Handle window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!window || !GetMonitorInfoW(MonitorFromWindow(platform::hwnd(window), MONITOR_DEFAULTTONEAREST), &monitor))
        return Rect{};
    return rectOf(monitor.rcWork);
}

Handle ownerOf(Handle window) { return window ? platform::handle(GetWindow(platform::hwnd(window), GW_OWNER)) : nullptr; }

Rect windowFrame(Handle window)
{
    RECT area{};
    if (!window || !GetWindowRect(platform::hwnd(window), &area))
        return Rect{};
    return rectOf(area);
}

Rect clientArea(Handle window)
{
    RECT area{};
    if (!window || !GetClientRect(platform::hwnd(window), &area))
        return Rect{};
    MapWindowPoints(platform::hwnd(window), nullptr, reinterpret_cast<POINT *>(&area), 2);
    return rectOf(area);
}

namespace {

std::string menuText(HMENU menu, int index)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, static_cast<UINT>(index), text, 256, MF_BYPOSITION);
    return platform::utf8(text, static_cast<int>(wcslen(text)));
}

} // namespace

std::vector<std::string> menuBarTitles(Handle window)
{
    std::vector<std::string> titles;
    HMENU bar = window ? GetMenu(platform::hwnd(window)) : nullptr;
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i)
        titles.push_back(menuText(bar, i));
    return titles;
}

std::vector<Rect> menuBarTitleRects(Handle window)
{
    std::vector<Rect> rects;
    HWND target = platform::hwnd(window);
    HMENU bar = window ? GetMenu(target) : nullptr;
    MENUBARINFO info{};
    info.cbSize = sizeof info;
    if (!bar || !GetMenuBarInfo(target, OBJID_MENU, 0, &info))
        return rects;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        RECT item{};
        GetMenuItemRect(target, bar, static_cast<UINT>(i), &item);
        OffsetRect(&item, -info.rcBar.left, -info.rcBar.top);
        rects.push_back(rectOf(item));
    }
    return rects;
}

int menuBarWidth(Handle window)
{
    MENUBARINFO info{};
    info.cbSize = sizeof info;
    if (!window || !GetMenuBarInfo(platform::hwnd(window), OBJID_MENU, 0, &info))
        return 0;
    return info.rcBar.right - info.rcBar.left;
}

std::vector<std::string> menuItemTitles(Handle window, int popupIndex)
{
    std::vector<std::string> titles;
    HMENU bar = window ? GetMenu(platform::hwnd(window)) : nullptr;
    HMENU popup = bar ? GetSubMenu(bar, popupIndex) : nullptr;
    for (int i = 0; popup && i < GetMenuItemCount(popup); ++i) {
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE;
        GetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &item);
        titles.push_back(item.fType & MFT_SEPARATOR ? std::string("-") : menuText(popup, i));
    }
    return titles;
}

void setWindowsDirectory(const std::string &utf8) { platform::windowsDirectoryInPlace() = utf8; }

int windowDpi(Handle window) { return window ? static_cast<int>(GetDpiForWindow(platform::hwnd(window))) : 96; }

// ---- the main window ------------------------------------------------------------------------------------

void chooseMenuItem(Handle mainWindow, int commandId)
{
    queue::install();
    HWND window = platform::hwnd(mainWindow);
    HMENU bar = mainWindow ? GetMenu(window) : nullptr;
    if (!bar || !IsWindowEnabled(window))
        return;   // a disabled window's menu does not react
    const UINT state = GetMenuState(bar, static_cast<UINT>(commandId), MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)))
        return;
    // What the menu does once its item is clicked: the command, posted to the window.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

void closeWindow(Handle window)
{
    if (window)
        SendMessageW(platform::hwnd(window), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void altF4OnWindow(Handle window)
{
    if (!window)
        return;
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(VK_F4, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(platform::hwnd(window), WM_SYSKEYDOWN, VK_F4, 1 | scan | (LPARAM(1) << 29));
    PostMessageW(platform::hwnd(window), WM_SYSKEYUP, VK_F4, 1 | scan | (LPARAM(1) << 29) | (LPARAM(1) << 30) | (LPARAM(1) << 31));
}

std::vector<std::string> dialogTemplateNames()
{
    std::vector<std::string> names;
    EnumResourceNamesW(
        platform::instance(), RT_DIALOG,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) -> BOOL {
            if (!IS_INTRESOURCE(name))
                reinterpret_cast<std::vector<std::string> *>(list)->push_back(platform::utf8(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&names));
    return names;
}

TemplateView dialogTemplate(const std::string &name)
{
    TemplateView view;
    view.name = name;
    DWORD size = 0;
    platform::DialogResource resource;
    if (const void *data = platform::findDialogResource(name, &size); data && platform::readDialogResource(data, size, &resource)) {
        view.caption = resource.caption;
        view.controls = std::move(resource.controls);
    }
    return view;
}

std::vector<ControlView> messageBoxButtons(Handle owner)
{
    std::vector<ControlView> views;
    auto saved = platform::hooks().messageBox;
    platform::hooks().messageBox = [&views](const std::string &, const std::string &, unsigned) {
        readBoxInto = &views;
        SetTimer(nullptr, 0, 50, readMessageBox);
        return false;
    };
    MessageBox(owner, "Text", "Titel", MB_OK);
    platform::hooks().messageBox = saved;
    readBoxInto = nullptr;
    return views;
}

Backend backend() { return Backend::Win32; }

namespace {
DWORD mouseClockStart = 0;
}

void startMouseClock() { mouseClockStart = GetTickCount(); }

bool clickAtTime(int x, int y, int at)
{
    // Posted messages carry the time they are posted at, so the click waits for its moment.
    const DWORD since = GetTickCount() - mouseClockStart;
    if (since < static_cast<DWORD>(at))
        Sleep(static_cast<DWORD>(at) - since);
    const POINT point{x, y};
    HWND target = WindowFromPoint(point);
    DWORD process = 0;
    if (!target || !GetWindowThreadProcessId(target, &process) || process != GetCurrentProcessId())
        return false;
    POINT local = point;
    ScreenToClient(target, &local);
    postClick(GetAncestor(target, GA_ROOT), target, local);
    return true;
}

void processEvents()
{
    // Paints and sent messages; what is posted stays for the program's own loop.
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageW(&message);
}

namespace {

struct BoxLook {
    bool whole = false;
    std::string why = "no message box was shown";
};
BoxLook *boxLook = nullptr;

// Measures the text of the thread's message box in its own font and width: as the box's text control
// wraps it, and line by line as the text stands.
std::string measureMessageBox(HWND box)
{
    HWND label = GetDlgItem(box, 0xFFFF);
    if (!label)
        return "the box has no text";
    RECT room{};
    GetClientRect(label, &room);
    const std::wstring shown = platform::windowText(label);
    HDC dc = GetDC(label);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    RECT wrapped{0, 0, room.right, 0};
    DrawTextW(dc, shown.c_str(), -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    std::string why;
    std::size_t lines = 0;
    for (std::size_t start = 0; start <= shown.size(); ++lines) {
        std::size_t end = shown.find(L'\n', start);
        end = end == std::wstring::npos ? shown.size() : end;
        const std::wstring line = shown.substr(start, end - start);
        SIZE extent{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        if (extent.cx > room.right && why.empty())
            why = "the line \"" + platform::utf8(line) + "\" needs " + std::to_string(extent.cx) + " pixels of " +
                  std::to_string(room.right) + ": the box wraps it itself";
        start = end + 1;
    }
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    if (!why.empty())
        return why;
    if (wrapped.bottom > room.bottom || wrapped.bottom > static_cast<LONG>(lines) * metrics.tmHeight)
        return "the text needs " + std::to_string(wrapped.bottom) + " pixels of height, the box gives it " +
               std::to_string(room.bottom);
    RECT frame{};
    GetWindowRect(box, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
    RECT both{};
    IntersectRect(&both, &frame, &monitor.rcWork);
    if (!EqualRect(&both, &frame))
        return "the box is not on the screen";
    return "";
}

void CALLBACK lookAtMessageBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = boxLook ? messageBoxOnShow(timer) : nullptr;
    if (!box)
        return;
    boxLook->why = measureMessageBox(box);
    boxLook->whole = boxLook->why.empty();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

} // namespace

bool messageBoxShowsWholeText(Handle owner, const std::string &text, const std::string &caption, unsigned type,
                              std::string *why)
{
    BoxLook look;
    boxLook = &look;
    auto saved = platform::hooks().messageBox;
    platform::hooks().messageBox = [](const std::string &, const std::string &, unsigned) {
        SetTimer(nullptr, 0, 20, lookAtMessageBox);   // looks at the box from inside its own loop
        return false;
    };
    MessageBox(owner, text.c_str(), caption.c_str(), type);
    platform::hooks().messageBox = saved;
    boxLook = nullptr;
    if (why)
        *why = look.why;
    return look.whole;
}

} // namespace seam

// ---- the layer's calls that only tests make ------------------------------------------------------------------

bool DestroyWindow(Handle window) { return ::DestroyWindow(platform::hwnd(window)) != FALSE; }

bool PostMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    // Without a window the message goes to the thread's own queue, where GetMessage finds it with no window.
    if (!window)
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam) != FALSE;
    return PostMessageW(platform::hwnd(window), message, wParam, lParam) != FALSE;
}

bool StartProgram(const std::string &program, const std::vector<std::string> &arguments, std::string *reason)
{
    std::vector<std::wstring> wideArguments;
    for (const std::string &argument : arguments)
        wideArguments.push_back(platform::wide(argument));
    return platform::startProgram(platform::wide(program), wideArguments, reason);
}
