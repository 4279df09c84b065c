// The dialog bench's list of templates: the names of the DIALOG resources in the program file, asked of
// the system; and the Cancel command a dialog posts itself. Apart from the bench itself, since the
// system's header and the platform layer's share names.
#include <windows.h>

#include <string>
#include <vector>

namespace {

BOOL CALLBACK collectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR data)
{
    if (IS_INTRESOURCE(name))
        return TRUE;
    auto *names = reinterpret_cast<std::vector<std::string> *>(data);
    std::string narrow;
    for (const wchar_t *c = name; *c; ++c)
        narrow += static_cast<char>(*c);   // template names are plain ASCII
    names->push_back(narrow);
    return TRUE;
}

} // namespace

std::vector<std::string> dialogTemplateNames()
{
    std::vector<std::string> names;
    EnumResourceNamesW(nullptr, RT_DIALOG, collectName, reinterpret_cast<LONG_PTR>(&names));
    return names;
}

// Posts the Cancel command (IDCANCEL) to the dialog, behind what its queue holds.
void postCancel(void *dialog)
{
    PostMessageW(static_cast<HWND>(dialog), WM_COMMAND, IDCANCEL, 0);
}
