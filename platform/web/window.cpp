// The main window on the page and the page's events: the rest of the page's drawing surface. The window
// with its title bar, menu (the one the build wrote from the script) and white client area, the screen
// windows are kept on, the events the page queues as the executor takes them, and the page shown once
// the program has ended.
#include "platform/web/web_p.h"
#include "platform/web/menu_json.h"

#include <emscripten.h>

#include <cstdint>
#include <string>

namespace platform::web {

namespace {

// The strings arrive as addresses in the program's memory and are decoded during the call. The
// menu must be valid JSON text, since JSON.parse throws on anything else.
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
// HEAP32 counts in 4-byte steps, so the byte address is shifted: address 1024 becomes index 256,
// and the four numbers fill 256 to 259.
EM_JS(void, pageScreenArea, (int *out), {
    const area = VH.screenArea();
    for (let i = 0; i < 4; ++i)
        HEAP32[(out >> 2) + i] = area[i];
});
EM_JS(void, pageRemoveWindow, (Handle handle), { VH.remove(handle); });
// Takes the oldest event without waiting. Its four numbers keep the order nextEvent unpacks: type,
// window, a, b.
EM_JS(int, pageTakeEvent, (int *out), {
    if (!VH.events.length)
        return 0;
    const event = VH.events.shift();
    for (let i = 0; i < 4; ++i)
        HEAP32[(out >> 2) + i] = event[i];
    return 1;
});
// Looks at the list before sleeping, because an event that is already there would otherwise wait
// for a wake-up that may not come.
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

const BuiltMenu *builtMenu(const std::string &name)
{
    for (int i = 0; i < builtMenuCount; ++i)
        if (name == builtMenus[i].name)
            return &builtMenus[i];
    return nullptr;
}

// An event of the page in the executor's terms; false for one the executor does not act on (another key).
bool surfaceEvent(const int (&page)[4], common::SurfaceEvent &event)
{
    using Kind = common::SurfaceEvent::Kind;
    using Key = common::SurfaceKey;
    event = common::SurfaceEvent{};
    event.window = reinterpret_cast<Handle>(static_cast<std::uintptr_t>(static_cast<unsigned>(page[1])));
    switch (page[0]) {
    case Click: event.kind = Kind::Click; return true;
    case MenuCommand: event.kind = Kind::MenuCommand; event.command = page[2]; return true;
    case Close: event.kind = Kind::Close; return true;
    case KeyPress: break;
    default: return false;
    }
    event.kind = Kind::Key;
    switch (page[2]) {
    case KeyTab: event.key = (page[3] & PageShift) ? Key::ShiftTab : Key::Tab; return true;
    case KeyUp: event.key = Key::Up; return true;
    case KeyDown: event.key = Key::Down; return true;
    case KeyLeft: event.key = Key::Left; return true;
    case KeyRight: event.key = Key::Right; return true;
    case KeyEnter: event.key = Key::Enter; return true;
    case KeyEscape: event.key = Key::Escape; return true;
    case KeyF4: event.key = Key::AltF4; return true;   // the page reports F4 with Alt only
    default: return false;
    }
}

} // namespace

ScreenRect PageSurface::screenArea()
{
    int area[4] = {};
    pageScreenArea(area);
    return ScreenRect{area[0], area[1], area[2], area[3]};
}

void PageSurface::createMainWindow(Handle window, const std::string &title, ScreenRect place,
                                   const std::string &menuName)
{
    const BuiltMenu *menu = menuName.empty() ? nullptr : builtMenu(menuName);
    pageMainWindow(window, title.c_str(), place.x, place.y, place.width, place.height, menu ? menu->json : "[]");
    pageShow(window, 0);
}

void PageSurface::showWindow(Handle window, bool shown) { pageShow(window, shown ? 1 : 0); }

void PageSurface::remove(Handle window) { pageRemoveWindow(window); }

bool PageSurface::nextEvent(common::SurfaceEvent &event, bool wait)
{
    for (;;) {
        int page[4] = {};
        while (!pageTakeEvent(page)) {
            if (!wait)
                return false;
            pageWaitEvent();
        }
        if (surfaceEvent(page, event))
            return true;
    }
}

// The main window's menu bar comes from the menus the build wrote with the native reader (builtMenus), so
// that it shows without a read of the script in the browser.
bool PageSurface::carriesMenu(const std::string &menuName) { return builtMenu(menuName) != nullptr; }

// The script itself is read once the main window is drawn, before the program takes its first event.
void PageSurface::beforeWaiting()
{
    static bool read = false;
    if (read)
        return;
    read = true;
    pageAfterFrame();
    programResources();
}

void PageSurface::programEnded() { pageEnded(); }

} // namespace platform::web

platform::common::DialogSurface &platform::common::drawingSurface()
{
    static platform::web::PageSurface page;
    return page;
}
