// What win32_api.h declares for every part of the Win32 backend: the program's module, the UTF-8/UTF-16
// conversions at the layer's edge, a window's text, the system's error texts, and the hooks through
// which the test seam watches dialogs.
#include "platform/win32/win32_api.h"

namespace platform {

// Converts text between UTF-8 and UTF-16 and wraps a few system queries for the rest of the
// backend. Both conversions ask the system for the needed size first, then fill a string of
// exactly that size; empty input returns early, since the system calls treat a zero length as an
// error. Error texts pass through the same conversion on their way out.
std::wstring wide(const std::string &utf8Text)
{
    if (utf8Text.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8Text.data(), static_cast<int>(utf8Text.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8Text.data(), static_cast<int>(utf8Text.size()), text.data(), length);
    return text;
}

std::string utf8(const wchar_t *text, int length)
{
    if (!text || length <= 0)
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::string utf8(const std::wstring &text) { return utf8(text.data(), static_cast<int>(text.size())); }

std::string systemMessage(DWORD error)
{
    wchar_t *buffer = nullptr;
    // The system allocates the buffer, hence the LocalFree below. Inserts are ignored because
    // there are no arguments to fill placeholders such as %1.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    if (buffer)
        LocalFree(buffer);
    // Strips the full stop along with the line break, so "Access is denied." and its line end
    // become "Access is denied".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    if (text.empty())
        return "system error " + std::to_string(error);
    return utf8(text);
}

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

std::wstring windowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0)
        return std::wstring();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The size passed counts the terminating null, the result does not; resizing to the result
    // drops the spare character and any excess in the reported length.
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

// Returns a reference to the one shared string, so an assignment through it is seen by every later
// call.
std::string &windowsDirectoryInPlace()
{
    static std::string folder;
    return folder;
}

} // namespace platform
