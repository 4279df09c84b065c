// Outside programs on Windows: the editor (notepad.exe of the Windows directory) started with
// CreateProcessW and a command line that CommandLineToArgvW reads back as exactly its arguments (never
// through cmd.exe), and the help opened with ShellExecuteW. Paths stay UTF-16 in here, so
// "C:\Users\Jürgen\Spiele" or a name with "&", "%", "^" or blanks needs nothing special.
#include "platform/files.h"
#include "platform/win32/win32_api.h"

#include <filesystem>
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

} // namespace platform

bool platform::startProgram(const std::wstring &program, const std::vector<std::wstring> &arguments,
                            std::string *reason)
{
    std::wstring line = platform::commandLine(program, arguments);
    // A path is started as it stands; a bare name is looked up as the system does.
    const bool isPath = program.find_first_of(L"\\/:") != std::wstring::npos;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(isPath ? program.c_str() : nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &started)) {
        if (reason)
            *reason = utf8(program) + ": " + platform::systemMessage(GetLastError());
        return false;
    }
    // Nothing waits for it: it runs as a program of its own.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

using platform::wide;

bool OpenDataSheetInEditor(Handle, const std::string &name, OpenFailed, std::string *reason)
{
    // The system's editor in the Windows directory, with the sheet's path as its one argument; it reports
    // its own failures once it runs.
    const std::filesystem::path editor = std::filesystem::path(platform::windowsDirectory()) / L"notepad.exe";
    return platform::startProgram(editor.native(), {platform::reachableFile(name).native()}, reason);
}

bool HelpDocumentExists(const std::string &name)
{
    return platform::isRegularFile(findHelpFile(GetProgramDirectory(), name));
}

std::string HelpDocumentDisplayName(const std::string &name)
{
    return platform::shownPath(findHelpFile(GetProgramDirectory(), name));
}

bool OpenHelp(Handle owner, const std::string &helpName, const std::string &, OpenFailed, std::string *reason)
{
    // The viewer the user has chosen for the document's kind; the system's "open" takes no topic.
    const std::filesystem::path document = findHelpFile(GetProgramDirectory(), helpName);
    const std::wstring &name = document.native();
    const std::string shown = platform::utf8(name);
    // The shell library is loaded when a document is first opened, not with the program: it is large and
    // most sessions never open the help.
    using Execute = HINSTANCE(WINAPI *)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static const Execute shellExecute = [] {
        HMODULE library = LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return library ? reinterpret_cast<Execute>(reinterpret_cast<void *>(GetProcAddress(library, "ShellExecuteW")))
                       : nullptr;
    }();
    if (!shellExecute) {
        if (reason)
            *reason = shown + ": " + platform::systemMessage(GetLastError());
        return false;
    }
    const auto result = reinterpret_cast<INT_PTR>(
        shellExecute(platform::hwnd(owner), L"open", name.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32)
        return true;
    DWORD error = result == SE_ERR_NOASSOC ? ERROR_NO_ASSOCIATION : GetLastError();
    if (error == 0)
        error = static_cast<DWORD>(result);   // the small results are the system's error numbers
    if (reason)
        *reason = shown + ": " + platform::systemMessage(error);
    return false;
}
