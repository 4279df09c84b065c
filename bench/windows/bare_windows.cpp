// The dialog bench's floor: what the system alone takes to create and destroy a captioned top-level
// window with as many child windows as a template has controls, without the dialog manager, fonts or any
// of the layer's code. No dialog built from that template can open and close faster than this.
// Apart from the bench itself, since the system's header and the platform layer's share names.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The number of controls of a DIALOG or DIALOGEX resource, from its header; -1 when there is none.
int controlCount(const std::string &templateName)
{
    const std::wstring name(templateName.begin(), templateName.end());   // template names are plain ASCII
    HRSRC found = FindResourceW(nullptr, name.c_str(), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const auto *data = static_cast<const BYTE *>(loaded ? LockResource(loaded) : nullptr);
    if (!data || SizeofResource(nullptr, found) < 18)
        return -1;
    WORD signature = 0, count = 0;
    std::memcpy(&signature, data + 2, sizeof signature);
    std::memcpy(&count, data + (signature == 0xFFFF ? 16 : 8), sizeof count);
    return count;
}

LRESULT CALLBACK bareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

// The median over runs of creating and destroying such a window for that template, in milliseconds;
// -1 when the template cannot be read.
double bareWindowsMs(const std::string &templateName, int runs, int *children)
{
    const int count = controlCount(templateName);
    if (children)
        *children = count;
    if (count < 0)
        return -1;
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = bareProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VarnholtBareDialog";
        return RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered)
        return -1;
    auto once = [count] {
        HWND top = CreateWindowExW(WS_EX_DLGMODALFRAME, L"VarnholtBareDialog", L"Bare", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   40, 40, 400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        for (int i = 0; i < count; ++i)
            CreateWindowExW(0, L"STATIC", L"Text", WS_CHILD | WS_VISIBLE, 8, 8 + 12 * i, 120, 12, top,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)), GetModuleHandleW(nullptr), nullptr);
        DestroyWindow(top);
    };
    once();   // the first time loads the classes
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        once();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}
