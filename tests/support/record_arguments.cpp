// tests/support/record_arguments.exe: the Windows tests' stand-in for the programs Varnholt starts (the
// text editor, the help viewer). It writes its arguments as Windows hands them over (CommandLineToArgvW),
// one UTF-8 line each, into "<process id>.call" in the folder that VARNHOLT_RECORD_DIR names, and ends.
#include <windows.h>
#include <shellapi.h>

#include <string>

namespace {

std::string utf8(const wchar_t *wide)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return "";
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();   // the terminating NUL
    return text;
}

} // namespace

int main()
{
    wchar_t folder[32768];
    const DWORD length = GetEnvironmentVariableW(L"VARNHOLT_RECORD_DIR", folder, sizeof folder / sizeof *folder);
    if (length == 0 || length >= sizeof folder / sizeof *folder)
        return 2;
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr)
        return 3;
    std::string lines;
    for (int i = 1; i < count; ++i)
        lines += utf8(arguments[i]) + "\n";
    LocalFree(arguments);

    // Written under a passing name and then renamed, so that a reader never sees half a record.
    const std::wstring base = std::wstring(folder) + L"\\" + std::to_wstring(GetCurrentProcessId());
    const std::wstring passing = base + L".tmp";
    HANDLE file = CreateFileW(passing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 4;
    DWORD written = 0;
    const bool whole = WriteFile(file, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) &&
                       written == lines.size();
    CloseHandle(file);
    if (!whole || !MoveFileExW(passing.c_str(), (base + L".call").c_str(), MOVEFILE_REPLACE_EXISTING))
        return 5;
    return 0;
}
