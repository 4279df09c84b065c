// The dialog bench's floors, what the system alone takes without the dialog manager, fonts or any of
// the layer's code. shownControlsMs: a captioned top-level window with a template's controls as the
// system's own classes (BUTTON, EDIT, STATIC) with the template's styles, texts and places, shown and
// painted once, then destroyed: no dialog of that template can be opened, seen and closed faster.
// bareWindowsMs, the older floor: as many plain STATIC children as the template has controls, never
// shown; less work than any dialog must do, kept to compare with.
// Apart from the bench itself, since the system's header and the platform layer's share names.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

namespace {

// One control of a DIALOG resource: the system's class that stands for the template's class, its
// style, its text and its box in dialog units.
struct BareControl {
    std::wstring className;
    DWORD style = 0;
    std::wstring text;
    short x = 0, y = 0, width = 0, height = 0;
};

// The template's size in dialog units and its controls, with the templates' own classes by the system's
// class each stands for ("BorBtn" a BUTTON, "BorStatic" a STATIC, the frames and lines of "BorShade" an
// etched STATIC); false when the template cannot be read.
bool readControls(const std::string &templateName, SIZE *size, std::vector<BareControl> *controls)
{
    const std::wstring name(templateName.begin(), templateName.end());   // template names are plain ASCII
    HRSRC found = FindResourceW(nullptr, name.c_str(), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const auto *data = static_cast<const BYTE *>(loaded ? LockResource(loaded) : nullptr);
    const std::size_t end = data ? SizeofResource(nullptr, found) : 0;
    std::size_t at = 0;
    bool ok = true;
    auto word = [&]() -> WORD {
        WORD value = 0;
        if (at + 2 > end) {
            ok = false;
            return 0;
        }
        std::memcpy(&value, data + at, sizeof value);
        at += 2;
        return value;
    };
    auto dword = [&]() -> DWORD { const DWORD low = word(); return low | (DWORD(word()) << 16); };
    // A string or an ordinal: the string, or "#" and the number.
    auto field = [&]() -> std::wstring {
        const WORD first = word();
        if (first == 0xFFFF)
            return L"#" + std::to_wstring(word());
        std::wstring text;
        for (WORD unit = first; ok && unit; unit = word())
            text += static_cast<wchar_t>(unit);
        return text;
    };
    const DWORD style = dword();
    if (!data || (style >> 16) == 0xFFFF)
        return false;   // no template, or an extended one, which the program has none of
    dword();
    const WORD count = word();
    word();
    word();
    size->cx = static_cast<short>(word());
    size->cy = static_cast<short>(word());
    field();   // menu
    field();   // class
    field();   // caption
    if (style & DS_SETFONT) {
        word();
        field();
    }
    for (WORD i = 0; i < count && ok; ++i) {
        at = (at + 3) & ~std::size_t(3);
        BareControl control;
        control.style = dword();
        dword();
        control.x = static_cast<short>(word());
        control.y = static_cast<short>(word());
        control.width = static_cast<short>(word());
        control.height = static_cast<short>(word());
        word();   // the id
        std::wstring className = field();
        control.text = field();
        at += word();   // creation data
        for (wchar_t &c : className)
            c = static_cast<wchar_t>(std::towupper(c));
        const DWORD type = control.style & 0xF;
        if (className == L"#128" || className == L"BORBTN" || className == L"BORRADIO" || className == L"BORCHECK") {
            className = L"BUTTON";
        } else if (className == L"#129") {
            className = L"EDIT";
        } else if (className == L"#130" || className == L"BORSTATIC") {
            className = L"STATIC";
        } else if (className == L"BORSHADE") {
            className = L"STATIC";
            control.style = (control.style & ~0x1FUL) | (type == 1 ? SS_ETCHEDHORZ : type == 2 ? SS_ETCHEDVERT : SS_ETCHEDFRAME);
        }
        control.className = className;
        controls->push_back(std::move(control));
    }
    return ok;
}

LRESULT CALLBACK bareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

// The median over runs of once() in milliseconds, after a first call that loads the classes.
double medianMs(const std::function<void()> &once, int runs)
{
    once();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        once();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// The top-level windows' class, with the dialogs' face colour for its background, registered once.
bool registerBareClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = bareProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = L"VarnholtBareDialog";
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

// The median over runs of creating and destroying such a window for that template, in milliseconds;
// -1 when the template cannot be read.
double bareWindowsMs(const std::string &templateName, int runs, int *children)
{
    SIZE size{};
    std::vector<BareControl> controls;
    const int count = readControls(templateName, &size, &controls) ? static_cast<int>(controls.size()) : -1;
    if (children)
        *children = count;
    if (count < 0 || !registerBareClass())
        return -1;
    return medianMs([count] {
        HWND top = CreateWindowExW(WS_EX_DLGMODALFRAME, L"VarnholtBareDialog", L"Bare", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   40, 40, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        for (int i = 0; i < count; ++i)
            CreateWindowExW(0, L"STATIC", L"Text", WS_CHILD | WS_VISIBLE, 8, 8 + 12 * i, 120, 12, top,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), GetModuleHandleW(nullptr), nullptr);
        DestroyWindow(top);
    }, runs);
}

// The median over runs of the template's controls as the system's classes in a captioned top-level
// window of the template's size, shown and painted once, then destroyed, in milliseconds; -1 when the
// template cannot be read.
double shownControlsMs(const std::string &templateName, int runs, int *children)
{
    SIZE size{};
    std::vector<BareControl> controls;
    const bool read = readControls(templateName, &size, &controls);
    if (children)
        *children = read ? static_cast<int>(controls.size()) : -1;
    if (!read || !registerBareClass())
        return -1;
    // Dialog units by the system font's base units, as a dialog without a font of its own has them.
    const LONG units = GetDialogBaseUnits();
    const int baseX = LOWORD(units), baseY = HIWORD(units);
    return medianMs([&] {
        RECT frame{0, 0, MulDiv(size.cx, baseX, 4), MulDiv(size.cy, baseY, 8)};
        AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
        HWND top = CreateWindowExW(WS_EX_DLGMODALFRAME, L"VarnholtBareDialog", L"Bare", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   40, 40, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        int id = 100;
        for (const BareControl &control : controls)
            CreateWindowExW(0, control.className.c_str(), control.text.c_str(), WS_CHILD | control.style,
                            MulDiv(control.x, baseX, 4), MulDiv(control.y, baseY, 8), MulDiv(control.width, baseX, 4),
                            MulDiv(control.height, baseY, 8), top, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)),
                            GetModuleHandleW(nullptr), nullptr);
        ShowWindow(top, SW_SHOWNORMAL);
        UpdateWindow(top);
        DestroyWindow(top);
    }, runs);
}
