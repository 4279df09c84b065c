// The main window on the page and the message loop: class registration, the window with its title bar,
// menu and white client area, the program's queue of posted messages, and the page's events turned into
// messages (menu commands are posted WM_COMMANDs, the close box sends WM_CLOSE).
#include "platform/web/web_p.h"
#include "platform/web/menu_json.h"

#include "platform/common/call_checks.h"
#include "platform/common/screen_fit.h"

#include <emscripten.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace platform::web {

namespace {

std::map<std::string, WndClass> &classes()
{
    static std::map<std::string, WndClass> registered;
    return registered;
}

std::vector<std::unique_ptr<WindowObject>> &mainWindows()
{
    static std::vector<std::unique_ptr<WindowObject>> windows;
    return windows;
}

std::deque<Msg> &queue()
{
    static std::deque<Msg> messages;
    return messages;
}

EM_JS(void, pageMainWindow, (Handle handle, const char *title, int x, int y, int width, int height, const char *menu), {
    VH.mainWindow(handle, UTF8ToString(title), x, y, width, height, JSON.parse(UTF8ToString(menu)));
});
EM_JS(void, pageShow, (Handle handle, int shown), {
    const element = VH.elements.get(handle);
    if (element)
        element.hidden = !shown;
    VH.fit();
    VH.keepFocus();
});
EM_JS(void, pageScreenArea, (int *out), {
    const area = VH.screenArea();
    for (let i = 0; i < 4; ++i)
        HEAP32[(out >> 2) + i] = area[i];
});
EM_JS(void, pageRemoveWindow, (Handle handle), { VH.remove(handle); });
EM_JS(int, pageTakeEvent, (int *out), {
    if (!VH.events.length)
        return 0;
    const event = VH.events.shift();
    for (let i = 0; i < 4; ++i)
        HEAP32[(out >> 2) + i] = event[i];
    return 1;
});
EM_ASYNC_JS(void, pageWaitEvent, (), {
    if (!VH.events.length)
        await new Promise(resolve => { VH.waiting = resolve; });
});
EM_JS(void, pageEnded, (), { VH.ended(); });
// Returns once the page has drawn its next frame (or after a while, where a hidden page draws none).
EM_ASYNC_JS(void, pageAfterFrame, (), {
    await new Promise(resolve => {
        setTimeout(resolve, 100);
        requestAnimationFrame(() => {
            const channel = new MessageChannel();
            channel.port1.onmessage = resolve;
            channel.port2.postMessage(0);
        });
    });
});

// The main window's menu bar comes from the menus the build wrote with the native reader (builtMenus), so
// that it shows without a read of the script in the browser; the script itself is read once the window is
// drawn, before the program takes its first event.
void readDialogsOnceDrawn()
{
    static bool read = false;
    if (read)
        return;
    read = true;
    pageAfterFrame();
    programResources();
}

const BuiltMenu *builtMenu(const std::string &name)
{
    for (int i = 0; i < builtMenuCount; ++i)
        if (name == builtMenus[i].name)
            return &builtMenus[i];
    return nullptr;
}

WindowObject *mainWindow(Handle window)
{
    for (const auto &object : mainWindows())
        if (object.get() == window)
            return object.get();
    return nullptr;
}

} // namespace

bool isMainWindow(Handle window) { return window && mainWindow(window); }

LResult callWindow(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    WindowObject *w = mainWindow(window);
    return w && w->windowProc ? w->windowProc(window, message, wParam, lParam) : 0;
}

bool nextEvent(PageEvent &event, bool wait)
{
    int out[4] = {};
    while (!pageTakeEvent(out)) {
        if (!wait)
            return false;
        pageWaitEvent();
    }
    event.type = out[0];
    event.window = reinterpret_cast<Handle>(static_cast<std::uintptr_t>(static_cast<unsigned>(out[1])));
    event.a = out[2];
    event.b = out[3];
    return true;
}

bool handleDialogEvent(const PageEvent &event);

void handleEvent(const PageEvent &event)
{
    if (handleDialogEvent(event))
        return;
    WindowObject *window = mainWindow(event.window);
    if (!window || !window->enabled)
        return;
    if (event.type == MenuCommand)
        PostMessage(window, WM_COMMAND, static_cast<WParam>(event.a & 0xFFFF), 0);
    else if (event.type == Close)
        callWindow(window, WM_CLOSE, 0, 0);
}

void showEnded()
{
    for (const auto &window : mainWindows())
        pageRemoveWindow(window.get());
    mainWindows().clear();
    pageEnded();
}

} // namespace platform::web

using namespace platform::web;

bool RegisterClass(const WndClass &windowClass, std::string *reason)
{
    if (!platform::common::menuCarried(
            windowClass.menuName, [](const std::string &name) { return builtMenu(name) != nullptr; }, reason))
        return false;
    if (windowClass.className.empty() || !windowClass.windowProc) {
        if (reason)
            *reason = "a window class needs a name and a window procedure";
        return false;
    }
    classes()[windowClass.className] = windowClass;
    return true;
}

Handle CreateWindow(const char *className, const char *title, std::uint32_t, int x, int y, int width, int height,
                    Handle)
{
    const auto found = className ? classes().find(className) : classes().end();
    if (found == classes().end())
        return nullptr;
    // Kept on the page's screen as the classic window manager keeps a window on the screen.
    int area[4] = {};
    pageScreenArea(area);
    using platform::ScreenRect;
    const ScreenRect placed =
        platform::fitIntoArea(ScreenRect{x, y, width, height}, ScreenRect{area[0], area[1], area[2], area[3]});
    x = placed.x;
    y = placed.y;
    width = placed.width;
    height = placed.height;
    auto object = std::make_unique<WindowObject>();
    object->type = WindowObject::Type::Main;
    object->windowProc = found->second.windowProc;
    object->title = title ? title : "";
    object->x = x;
    object->y = y;
    object->width = width;
    object->height = height;
    Handle handle = object.get();
    mainWindows().push_back(std::move(object));
    const BuiltMenu *menuFound = found->second.menuName.empty() ? nullptr : builtMenu(found->second.menuName);
    pageMainWindow(handle, handle->title.c_str(), x, y, width, height, menuFound ? menuFound->json : "[]");
    pageShow(handle, 0);
    return handle;
}

bool ShowWindow(Handle window, int)
{
    WindowObject *w = mainWindow(window);
    if (!w)
        return false;
    const bool wasVisible = w->visible;
    w->visible = true;
    pageShow(window, 1);
    return wasVisible;
}

bool UpdateWindow(Handle window) { return isMainWindow(window); }

bool DestroyWindow(Handle window)
{
    WindowObject *w = mainWindow(window);
    if (!w)
        return false;
    callWindow(window, WM_DESTROY, 0, 0);
    pageRemoveWindow(window);
    std::erase_if(mainWindows(), [&](const std::unique_ptr<WindowObject> &object) { return object.get() == window; });
    return true;
}

bool PostMessage(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    queue().push_back(Msg{window, message, wParam, lParam});
    return true;
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<WParam>(exitCode), 0); }

bool GetMessage(Msg *message)
{
    for (;;) {
        if (!queue().empty()) {
            *message = queue().front();
            queue().pop_front();
            if (message->message != WM_QUIT)
                return true;
            if (platform::hooks().quitTaken)
                platform::hooks().quitTaken(static_cast<int>(message->wParam));
            if (!underTest())
                showEnded();
            return false;
        }
        readDialogsOnceDrawn();
        PageEvent event;
        nextEvent(event, true);
        handleEvent(event);
    }
}

bool TranslateMessage(const Msg *) { return false; }

LResult DispatchMessage(const Msg *message)
{
    return message && message->window ? callWindow(message->window, message->message, message->wParam, message->lParam)
                                      : 0;
}

LResult DefWindowProc(Handle window, unsigned message, WParam, LParam)
{
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}
