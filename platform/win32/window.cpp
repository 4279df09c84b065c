// The main window and the program's message queue on the system's own: window classes with the menu and
// icon compiled into the program, the window, and GetMessage/DispatchMessage on the thread's queue.
#include "platform/win32/win32_api.h"

#include "platform/common/call_checks.h"
#include "platform/common/screen_fit.h"

#include <map>

namespace platform {

namespace {

// The program's window procedure of each class it registered, by class name, and of each live window.
std::map<std::wstring, WindowProc> &classProcedures()
{
    static std::map<std::wstring, WindowProc> procedures;
    return procedures;
}

std::map<HWND, WindowProc> &windowProcedures()
{
    static std::map<HWND, WindowProc> procedures;
    return procedures;
}

// Every window class of the program runs on this procedure, which hands each message to the program's
// WindowProc of its class.
LRESULT CALLBACK windowTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto &windows = windowProcedures();
    auto known = windows.find(window);
    if (known == windows.end()) {
        wchar_t name[256] = {};
        GetClassNameW(window, name, 256);
        const auto found = classProcedures().find(name);
        known = windows.emplace(window, found == classProcedures().end() ? nullptr : found->second).first;
    }
    const WindowProc procedure = known->second;
    if (message == WM_DPICHANGED) {
        // Moved to a monitor of another scale: the system suggests the place and size there.
        const RECT *suggested = reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (message == WM_NCDESTROY)
        windows.erase(known);
    if (!procedure)
        return DefWindowProcW(window, message, wParam, lParam);
    return procedure(handle(window), message, wParam, lParam);
}

void storeMessage(const MSG &from, Msg *to)
{
    to->window = handle(from.hwnd);
    to->message = from.message;
    to->wParam = from.wParam;
    to->lParam = from.lParam;
}

MSG toSystem(const Msg &from)
{
    MSG to{};
    to.hwnd = hwnd(from.window);
    to.message = from.message;
    to.wParam = from.wParam;
    to.lParam = from.lParam;
    to.time = static_cast<DWORD>(GetMessageTime());
    const DWORD position = GetMessagePos();
    to.pt.x = static_cast<short>(LOWORD(position));
    to.pt.y = static_cast<short>(HIWORD(position));
    return to;
}

// The place and size a top-level window is created with are pixels at 96 DPI: on a monitor of another
// scale they grow with it, as the dialogs grow with their font; then the window is moved (and only if
// needed shrunk) into the monitor's work area.
void placeOnMonitor(HWND window, int x, int y, int width, int height)
{
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    RECT place{MulDiv(x, dpi, 96), MulDiv(y, dpi, 96), 0, 0};
    place.right = place.left + MulDiv(width, dpi, 96);
    place.bottom = place.top + MulDiv(height, dpi, 96);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT &work = monitor.rcWork;
    const ScreenRect fitted = fitIntoArea({place.left, place.top, place.right - place.left, place.bottom - place.top},
                                          {work.left, work.top, work.right - work.left, work.bottom - work.top});
    if (fitted != ScreenRect{x, y, width, height})
        SetWindowPos(window, nullptr, fitted.x, fitted.y, fitted.width, fitted.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

} // namespace platform

using platform::handle;
using platform::hwnd;
using platform::wide;

bool RegisterClass(const WndClass &windowClass, std::string *reason)
{
    // The dialogs' control classes are registered before the first dialog, not here: the main window
    // alone needs none of the common-controls library.
    const std::wstring className = wide(windowClass.className);
    const std::wstring menuName = wide(windowClass.menuName);
    HINSTANCE instance = platform::instance();
    if (!platform::common::menuCarried(
            windowClass.menuName,
            [instance](const std::string &name) { return FindResourceW(instance, wide(name).c_str(), RT_MENU) != nullptr; },
            reason))
        return false;
    WNDCLASSEXW system{};
    system.cbSize = sizeof system;
    system.style = windowClass.style;
    system.lpfnWndProc = platform::windowTrampoline;
    system.hInstance = instance;
    system.hIcon = LoadIconW(instance, L"ICON_1");
    if (!system.hIcon)
        system.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    system.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    system.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    system.lpszMenuName = menuName.empty() ? nullptr : menuName.c_str();
    system.lpszClassName = className.c_str();
    bool registered = RegisterClassExW(&system) != 0;
    // A class the program registered before is registered anew (as in a test run that starts the shell
    // more than once), provided no window of it is left; the system keeps one registration per name.
    if (!registered && GetLastError() == ERROR_CLASS_ALREADY_EXISTS && platform::classProcedures().count(className) &&
        UnregisterClassW(className.c_str(), instance))
        registered = RegisterClassExW(&system) != 0;
    if (!registered) {
        if (reason)
            *reason = platform::systemMessage(GetLastError());
        return false;
    }
    platform::classProcedures()[className] = windowClass.windowProc;
    return true;
}

Handle CreateWindow(const char *className, const char *title, std::uint32_t style, int x, int y, int width,
                    int height, Handle parent)
{
    if (!className)
        return nullptr;
    HWND window = CreateWindowExW(0, wide(className).c_str(), wide(title ? title : "").c_str(), style, x, y, width,
                                  height, hwnd(parent), nullptr, platform::instance(), nullptr);
    if (window && !parent && x != CW_USEDEFAULT && width != CW_USEDEFAULT)
        platform::placeOnMonitor(window, x, y, width, height);
    return handle(window);
}

bool ShowWindow(Handle window, int showMode) { return ::ShowWindow(hwnd(window), showMode) != FALSE; }

bool UpdateWindow(Handle window) { return ::UpdateWindow(hwnd(window)) != FALSE; }

bool GetMessage(Msg *message)
{
    MSG system{};
    const BOOL result = GetMessageW(&system, nullptr, 0, 0);
    if (message)
        platform::storeMessage(system, message);
    if (result == 0 && platform::hooks().quitTaken)
        platform::hooks().quitTaken(static_cast<int>(system.wParam));
    return result > 0;
}

bool TranslateMessage(const Msg *message)
{
    if (!message)
        return false;
    const MSG system = platform::toSystem(*message);
    return ::TranslateMessage(&system) != FALSE;
}

LResult DispatchMessage(const Msg *message)
{
    if (!message)
        return 0;
    const MSG system = platform::toSystem(*message);
    return DispatchMessageW(&system);
}

void layerPostQuitMessage(int exitCode)
{
    // The quit message takes its place in the queue behind what was posted before it and ahead of what
    // is posted after it, as GetMessage promises the program. The system's PostQuitMessage would let
    // every message posted later overtake it.
    if (!PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(exitCode), 0))
        PostQuitMessage(exitCode);
}

LResult DefWindowProc(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    return DefWindowProcW(hwnd(window), message, wParam, lParam);
}

Handle layerGetFocus() { return handle(GetFocus()); }
