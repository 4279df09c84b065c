// Outside programs and the program's own places on Windows: a program started with CreateProcessW and a
// command line that CommandLineToArgvW reads back as exactly its arguments (never through cmd.exe), a
// document opened with ShellExecuteW, and the folders by the W functions. Paths stay UTF-16 in here, so
// "C:\Users\Jürgen\Spiele" or a name with "&", "%", "^" or blanks needs nothing special.
#include "platform/win32/win32_api.h"

#include <vector>

namespace platform {

// One argument as the command-line parser of the C run time and CommandLineToArgvW read it back: quoted
// when it is empty or holds a blank, tab or quote; a quote inside escaped with a backslash, and the
// backslashes in front of a quote (or of the closing quote) doubled.
static void appendArgument(std::wstring &line, const std::wstring &argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            line.append(backslashes * 2 + 1, L'\\');
        else
            line.append(backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::wstring commandLine(const std::wstring &program, const std::vector<std::wstring> &arguments)
{
    // The program's own name is the first word, quoted as a whole: a file name holds no quote.
    std::wstring line = L"\"" + program + L"\"";
    for (const std::wstring &argument : arguments) {
        line += L' ';
        appendArgument(line, argument);
    }
    return line;
}

namespace {

// A folder as a W function reports it into a buffer of the size it asks for.
template <typename Query>
std::string folder(Query query)
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = query(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::string();
        if (length < buffer.size())
            return utf8(buffer.data(), static_cast<int>(length));
        buffer.resize(length + 1);
    }
}

} // namespace

} // namespace platform

using platform::utf8;
using platform::wide;

bool StartProgram(const std::string &program, const std::vector<std::string> &arguments, std::string *reason)
{
    const std::wstring name = wide(program);
    std::vector<std::wstring> wideArguments;
    for (const std::string &argument : arguments)
        wideArguments.push_back(wide(argument));
    std::wstring line = platform::commandLine(name, wideArguments);
    // A path is started as it stands; a bare name is looked up as the system does.
    const bool isPath = name.find_first_of(L"\\/:") != std::wstring::npos;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(isPath ? name.c_str() : nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        if (reason)
            *reason = program + ": " + platform::systemMessage(GetLastError());
        return false;
    }
    // Nothing waits for it: it runs as a program of its own.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

std::string GetCurrentDirectory()
{
    return platform::folder([](wchar_t *buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
}

std::string GetProgramDirectory()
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
    return utf8(path);
}

std::string GetWindowsDirectory()
{
    if (!platform::hooks().windowsDirectory.empty())
        return platform::hooks().windowsDirectory;
    return platform::folder([](wchar_t *buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); });
}

bool ShellExecute(Handle owner, const std::string &file, std::string *reason)
{
    const std::wstring name = wide(file);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(platform::hwnd(owner), L"open", name.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32)
        return true;
    DWORD error = result == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION : GetLastError();
    if (error == 0)
        error = static_cast<DWORD>(result);   // the small results are the system's error numbers
    if (reason)
        *reason = file + ": " + platform::systemMessage(error);
    return false;
}
