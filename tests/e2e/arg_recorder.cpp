// arg_recorder.exe: stands in for the editor and the HTML viewer in the end-to-end test's Wine prefix.
// It appends what it was started with to the file named by VARNHOLT_E2E_LOG: a line "argc N", then each
// of the N - 1 arguments after the program's own name in UTF-8, one a line, as CommandLineToArgvW reads
// the command line, and the line "end". One WriteFile call per start, so two starts never interleave.
#include <windows.h>
#include <shellapi.h>

#include <string>

static std::string utf8(const wchar_t *text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string bytes(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    wchar_t logPath[1024];
    const DWORD length = GetEnvironmentVariableW(L"VARNHOLT_E2E_LOG", logPath, 1024);
    if (length == 0 || length >= 1024)
        return 2;
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr)
        return 3;
    std::string record = "argc " + std::to_string(count) + "\n";
    for (int i = 1; i < count; ++i)
        record += utf8(arguments[i]) + "\n";
    record += "end\n";
    LocalFree(arguments);

    HANDLE log = CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return 4;
    DWORD written = 0;
    const BOOL ok = WriteFile(log, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
    CloseHandle(log);
    return ok && written == record.size() ? 0 : 5;
}
