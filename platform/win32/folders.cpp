// The program's own places on Windows, by the W functions: the Windows directory (where the editor is),
// the current folder and the program file's folder, each of any length.
#include "platform/win32/win32_api.h"

#include <filesystem>
#include <vector>

std::wstring platform::windowsDirectory()
{
    if (!windowsDirectoryInPlace().empty())
        return wide(windowsDirectoryInPlace());
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const UINT length = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
        if (length == 0)
            return std::wstring();
        if (length < buffer.size())
            return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
}

std::filesystem::path GetCurrentDirectory()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0)
            return std::filesystem::path();
        if (length < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), length));
        buffer.resize(length + 1);
    }
}

std::filesystem::path GetProgramDirectory()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = 0;
    for (;;) {
        length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return GetCurrentDirectory();
        if (length < buffer.size())
            break;
        buffer.resize(buffer.size() * 2);
    }
    std::wstring path(buffer.data(), length);
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return GetCurrentDirectory();
    // The root of a drive keeps its backslash ("C:\").
    path.resize(slash > 0 && path[slash - 1] == L':' ? slash + 1 : slash);
    return std::filesystem::path(path);
}
