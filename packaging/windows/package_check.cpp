// The Windows side of the package tests (scripts/test-windows-packages.sh): reads a shell link the way
// the shell does and starts the program the way the Start menu and a double-click do, then reports what it
// found as name=value lines for the script to compare. Built for Windows, run under Wine.
//
//   varnholt_package_check link LINK.lnk        the link's target, arguments, working folder, icon
//   varnholt_package_check start FILE [help] [then PROGRAM ARGUMENTS...]
//                                               opens FILE (a link or the program), waits for the main
//                                               window, reports the program and its current folder;
//                                               with help, chooses Hilfe > Hilfe and reports whether the
//                                               program found its help document and what it started;
//                                               with then PROGRAM ARGUMENTS..., runs that while the
//                                               program still runs and reports its exit code
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace {

const wchar_t mainWindowTitle[] = L"Varnholt - Drevmark V1.02";
const WPARAM helpCommand = 118;   // IDM_HELP in resources/resource_ids.h
const DWORD windowWaitMs = 20000;
const DWORD helpWaitMs = 3000;

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

void report(const char *name, const std::wstring &value)
{
    std::printf("%s=%s\n", name, utf8(value).c_str());
    std::fflush(stdout);
}

std::wstring expanded(const std::wstring &text)
{
    std::vector<wchar_t> buffer(32768);
    const DWORD length = ExpandEnvironmentStringsW(text.c_str(), buffer.data(), DWORD(buffer.size()));
    return length ? std::wstring(buffer.data()) : text;
}

std::wstring documentsFolder()
{
    PWSTR path = nullptr;
    std::wstring result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path)))
        result = path;
    CoTaskMemFree(path);
    return result;
}

int readLink(const wchar_t *file)
{
    IShellLinkW *link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&link))))
        return std::fputs("error=no shell link object\n", stdout), 1;
    IPersistFile *persist = nullptr;
    HRESULT result = link->QueryInterface(IID_PPV_ARGS(&persist));
    if (SUCCEEDED(result))
        result = persist->Load(file, STGM_READ);
    if (FAILED(result)) {
        if (persist)
            persist->Release();
        link->Release();
        return std::fputs("error=the link cannot be read\n", stdout), 1;
    }
    wchar_t text[MAX_PATH * 4] = L"";
    int iconIndex = -1;
    link->GetPath(text, int(std::size(text)), nullptr, SLGP_RAWPATH);
    report("target", text);
    text[0] = 0;
    link->GetArguments(text, int(std::size(text)));
    report("arguments", text);
    text[0] = 0;
    link->GetWorkingDirectory(text, int(std::size(text)));
    report("workdir", text);
    report("workdir_expanded", expanded(text));
    text[0] = 0;
    link->GetIconLocation(text, int(std::size(text)), &iconIndex);
    report("icon", std::wstring(text) + L"," + std::to_wstring(iconIndex));
    report("documents", documentsFolder());
    persist->Release();
    link->Release();
    return 0;
}

struct WindowSearch {
    DWORD process = 0;         // 0: any process
    bool dialog = false;       // the main window, or a message box (#32770) of the process
    HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter)
{
    auto *search = reinterpret_cast<WindowSearch *>(parameter);
    wchar_t className[64] = L"", title[128] = L"";
    GetClassNameW(window, className, int(std::size(className)));
    GetWindowTextW(window, title, int(std::size(title)));
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    const bool isDialog = std::wstring(className) == L"#32770";
    if (IsWindowVisible(window) && isDialog == search->dialog && (!search->process || process == search->process) &&
        (search->dialog || std::wstring(title) == mainWindowTitle)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND waitForWindow(WindowSearch search, DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    do {
        search.found = nullptr;
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        Sleep(100);
    } while (GetTickCount64() < end);
    return nullptr;
}

BOOL CALLBACK collectText(HWND window, LPARAM parameter)
{
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, int(std::size(text)));
    if (text[0]) {
        auto *all = reinterpret_cast<std::wstring *>(parameter);
        *all += (all->empty() ? L"" : L" | ") + std::wstring(text);
    }
    return TRUE;
}

// A text of another process's parameters (RTL_USER_PROCESS_PARAMETERS, 64-bit): the current folder
// (CurrentDirectory.DosPath) at 0x38, the command line at 0x70.
const size_t currentFolderOffset = 0x38;
const size_t commandLineOffset = 0x70;

std::wstring processText(HANDLE process, size_t offset)
{
    PROCESS_BASIC_INFORMATION basic{};
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return L"?";
    PEB peb{};
    UNICODE_STRING text{};
    if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process, reinterpret_cast<const char *>(peb.ProcessParameters) + offset, &text,
                           sizeof text, nullptr))
        return L"?";
    std::wstring result(text.Length / sizeof(wchar_t), L'\0');
    if (!ReadProcessMemory(process, text.Buffer, result.data(), text.Length, nullptr))
        return L"?";
    return result;
}

// Reports the command lines of the programs that PARENT started, and theirs (the help viewer and what it
// handed the document to), and ends them all.
void endDescendants(DWORD parent)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    std::vector<PROCESSENTRY32W> processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        processes.push_back(entry);
    CloseHandle(snapshot);

    std::vector<DWORD> tree{parent};
    for (size_t next = 0; next < tree.size(); ++next)
        for (const PROCESSENTRY32W &process : processes)
            if (process.th32ParentProcessID == tree[next] && process.th32ProcessID != parent)
                tree.push_back(process.th32ProcessID);
    for (size_t index = tree.size(); index-- > 1;) {
        const HANDLE child = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE, FALSE,
                                         tree[index]);
        if (!child)
            continue;
        report("started", processText(child, commandLineOffset));
        TerminateProcess(child, 0);
        WaitForSingleObject(child, 5000);
        CloseHandle(child);
    }
}

// Runs a command line and waits until it and every program it started have ended (an uninstaller goes on
// in a copy of itself); returns its exit code, or -1.
long runAndWait(std::wstring commandLine)
{
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!job || !CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                nullptr, &startup, &started))
        return -1;
    AssignProcessToJobObject(job, started.hProcess);
    ResumeThread(started.hThread);
    WaitForSingleObject(started.hProcess, windowWaitMs);
    DWORD exitCode = DWORD(-1);
    GetExitCodeProcess(started.hProcess, &exitCode);
    const ULONGLONG end = GetTickCount64() + windowWaitMs;
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    while (QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                     nullptr) &&
           accounting.ActiveProcesses > 0 && GetTickCount64() < end)
        Sleep(100);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    CloseHandle(job);
    return long(exitCode);
}

int start(const wchar_t *file, bool help, const std::wstring &then)
{
    // A double-click on a program starts it in its own folder; a link starts it in the link's folder.
    const std::wstring path = file;
    const bool isLink = path.size() > 4 && lstrcmpiW(path.c_str() + path.size() - 4, L".lnk") == 0;
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    SHELLEXECUTEINFOW open{};
    open.cbSize = sizeof open;
    open.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    open.lpVerb = L"open";
    open.lpFile = file;
    open.lpDirectory = isLink ? nullptr : folder.c_str();
    open.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&open))
        return std::printf("error=cannot open (%lu)\n", GetLastError()), 1;
    const HWND window = waitForWindow({}, windowWaitMs);
    if (!window)
        return std::fputs("window=none\n", stdout), 1;
    std::fputs("window=found\n", stdout);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE, FALSE,
                                       processId);
    if (!process)
        return std::fputs("error=cannot open the process\n", stdout), 1;
    wchar_t image[MAX_PATH * 4] = L"";
    DWORD size = DWORD(std::size(image));
    QueryFullProcessImageNameW(process, 0, image, &size);
    report("program", image);
    report("cwd", processText(process, currentFolderOffset));
    report("documents", documentsFolder());

    if (help) {
        // The program reports a missing help document (or a viewer that cannot start) in a message box;
        // without one, it has handed the document to the viewer.
        PostMessageW(window, WM_COMMAND, helpCommand, 0);
        WindowSearch box;
        box.process = processId;
        box.dialog = true;
        if (const HWND message = waitForWindow(box, helpWaitMs)) {
            std::wstring text;
            EnumChildWindows(message, collectText, reinterpret_cast<LPARAM>(&text));
            std::fputs("help=error\n", stdout);
            report("message", text);
        } else {
            std::fputs("help=opened\n", stdout);
        }
        endDescendants(processId);
    }
    if (!then.empty())
        std::printf("then=%ld\n", runAndWait(then));
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
    return 0;
}

}   // namespace

// One command line from arguments: those with blanks in quotes (none here ends in a backslash).
std::wstring commandLineOf(wchar_t **first, wchar_t **last)
{
    std::wstring line;
    for (; first != last; ++first) {
        const std::wstring argument = *first;
        const bool quote = argument.find(L' ') != std::wstring::npos;
        line += (line.empty() ? L"" : L" ") + (quote ? L"\"" + argument + L"\"" : argument);
    }
    return line;
}

int wmain(int argc, wchar_t **argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const wchar_t *command = argc > 1 ? argv[1] : L"";
    int status = 2;
    if (wcscmp(command, L"link") == 0 && argc == 3) {
        status = readLink(argv[2]);
    } else if (wcscmp(command, L"start") == 0 && argc >= 3) {
        int next = 3;
        const bool help = next < argc && wcscmp(argv[next], L"help") == 0;
        next += help ? 1 : 0;
        const bool then = next + 1 < argc && wcscmp(argv[next], L"then") == 0;
        if (next == argc || then)
            status = start(argv[2], help, then ? commandLineOf(argv + next + 1, argv + argc) : L"");
    }
    if (status == 2)
        std::fputs("usage: varnholt_package_check link LINK.lnk | start FILE [help] [then PROGRAM ARGS...]\n",
                   stderr);
    CoUninitialize();
    return status;
}
