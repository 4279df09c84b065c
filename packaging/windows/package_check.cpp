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
//   varnholt_package_check version FILE         the company, copyright and product names of a program
//                                               file's version block, as its Properties show them
//   varnholt_package_check finish SETUP         runs the installer with its pages, pressing the page's
//                                               next button ("Weiter", "Installieren", "Fertig stellen")
//                                               as a user does, and reports the last page's texts, its
//                                               "Varnholt starten" box, what the installer started, and
//                                               the program then started: its folder, its rights and
//                                               whether the installer itself is its parent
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
#include <utility>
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

int readVersion(const wchar_t *file)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    std::vector<BYTE> block(size);
    if (!size || !GetFileVersionInfoW(file, 0, size, block.data()))
        return std::fputs("error=no version block\n", stdout), 1;
    struct Translation {
        WORD language, codePage;
    } *translations = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void **>(&translations), &length) ||
        length < sizeof *translations)
        return std::fputs("error=no translation\n", stdout), 1;
    wchar_t prefix[64];
    swprintf(prefix, std::size(prefix), L"\\StringFileInfo\\%04x%04x\\", translations->language, translations->codePage);
    for (const auto &[name, key] : {std::pair{"company", L"CompanyName"}, std::pair{"copyright", L"LegalCopyright"},
                                    std::pair{"product", L"ProductName"}}) {
        wchar_t *value = nullptr;
        UINT count = 0;
        const std::wstring path = std::wstring(prefix) + key;
        report(name, VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void **>(&value), &count) && value
                         ? std::wstring(value)
                         : std::wstring(L"(none)"));
    }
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
    std::wstring line = text;   // a message box's text runs over several lines
    for (wchar_t &c : line)
        c = c == L'\r' || c == L'\n' ? L' ' : c;
    if (!line.empty()) {
        auto *all = reinterpret_cast<std::wstring *>(parameter);
        *all += (all->empty() ? L"" : L" | ") + line;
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

// The texts of a window's visible controls, and the state of the check box with that text ("" for
// none).
struct PageTexts {
    std::wstring texts;
    std::wstring box;   // the text of the check box looked for
    int boxState = -1;
};

BOOL CALLBACK collectPage(HWND window, LPARAM parameter)
{
    auto *page = reinterpret_cast<PageTexts *>(parameter);
    if (!IsWindowVisible(window))
        return TRUE;
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, int(std::size(text)));
    std::wstring line = text;   // a page's texts may run over several lines
    for (wchar_t &c : line)
        c = c == L'\r' || c == L'\n' ? L' ' : c;
    if (!line.empty())
        page->texts += (page->texts.empty() ? L"" : L" | ") + line;
    if (!page->box.empty() && page->box == text)
        page->boxState = int(SendMessageW(window, BM_GETCHECK, 0, 0));
    return TRUE;
}

// The visible top-level dialog of a process, or nullptr.
HWND dialogOf(DWORD process)
{
    WindowSearch search;
    search.process = process;
    search.dialog = true;
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The command lines of the running children of a process, added to seen when new, with their ids.
void noteChildren(DWORD parent, std::vector<std::wstring> &seen, std::vector<DWORD> &ids)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != parent)
            continue;
        const HANDLE child = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, entry.th32ProcessID);
        if (!child)
            continue;
        const std::wstring line = processText(child, commandLineOffset);
        CloseHandle(child);
        bool known = false;
        for (const std::wstring &earlier : seen)
            known = known || earlier == line;
        // A child that has only just been made may not have its command line yet: read again next time.
        if (!known && !line.empty() && line != L"?") {
            seen.push_back(line);
            ids.push_back(entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
}

BOOL CALLBACK collectVisible(HWND window, LPARAM parameter)
{
    if (IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND> *>(parameter)->push_back(window);
    return TRUE;
}

std::vector<HWND> visibleWindows()
{
    std::vector<HWND> windows;
    EnumWindows(collectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The kind of a process's token: "full" (elevated), "limited" (an administrator's unelevated token),
// "default" (no split token), or "?".
const char *elevationOf(HANDLE process)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token))
        return "?";
    TOKEN_ELEVATION_TYPE type{};
    DWORD size = 0;
    const BOOL known = GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size);
    CloseHandle(token);
    if (!known)
        return "?";
    return type == TokenElevationTypeFull ? "full" : type == TokenElevationTypeLimited ? "limited" : "default";
}

DWORD parentOf(DWORD processId)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    DWORD parent = 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID == processId)
            parent = entry.th32ParentProcessID;
    CloseHandle(snapshot);
    return parent;
}

// Goes through the installer's pages as a user does: whenever the page's next button (id 1) can be
// pressed, presses it once and waits for the next page. Watches what the installer starts meanwhile (a
// program it starts from its last page is its child for a moment at least), and ends that afterwards.
int finish(const wchar_t *setup)
{
    const std::vector<HWND> before = visibleWindows();
    std::wstring commandLine = L"\"" + std::wstring(setup) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return std::printf("error=cannot start the installer (%lu)\n", GetLastError()), 1;
    CloseHandle(started.hThread);
    std::vector<std::wstring> children;
    std::vector<DWORD> childIds;
    PageTexts lastPage;
    int pages = 0;
    const ULONGLONG end = GetTickCount64() + 120000;
    ULONGLONG nextPress = 0;
    while (WaitForSingleObject(started.hProcess, 20) == WAIT_TIMEOUT && GetTickCount64() < end) {
        noteChildren(started.dwProcessId, children, childIds);
        const HWND dialog = dialogOf(started.dwProcessId);
        const HWND next = dialog ? GetDlgItem(dialog, IDOK) : nullptr;
        if (!next || !IsWindowEnabled(next) || !IsWindowVisible(next) || GetTickCount64() < nextPress)
            continue;
        PageTexts page;
        page.box = L"Varnholt starten";
        EnumChildWindows(dialog, collectPage, reinterpret_cast<LPARAM>(&page));
        if (pages > 0 && page.texts == lastPage.texts)
            continue;   // the press has not been taken yet: a second one would skip the next page
        lastPage = page;
        ++pages;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(next));
        nextPress = GetTickCount64() + 1500;   // the next page has settled by then
    }
    // What the last page started may still be on its way.
    for (int i = 0; i < 25; ++i) {
        noteChildren(started.dwProcessId, children, childIds);
        Sleep(20);
    }
    DWORD exitCode = DWORD(-1);
    GetExitCodeProcess(started.hProcess, &exitCode);
    CloseHandle(started.hProcess);
    std::printf("setup=%ld\npages=%d\n", long(exitCode), pages);
    report("last_page", lastPage.texts);
    std::printf("run_box=%s\n", lastPage.boxState == BST_CHECKED     ? "checked"
                                : lastPage.boxState == BST_UNCHECKED ? "unchecked"
                                                                      : "none");
    for (const std::wstring &child : children)
        report("started", child);
    report("documents", documentsFolder());
    // The program started from the last page: where it runs, with which rights, and who started it.
    if (const HWND window = waitForWindow({}, windowWaitMs)) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE, FALSE,
                                           processId);
        if (process) {
            wchar_t image[MAX_PATH * 4] = L"";
            DWORD size = DWORD(std::size(image));
            QueryFullProcessImageNameW(process, 0, image, &size);
            report("program", image);
            report("cwd", processText(process, currentFolderOffset));
            std::printf("elevation=%s\n", elevationOf(process));
            const DWORD parent = parentOf(processId);
            bool byChild = false;
            for (const DWORD id : childIds)
                byChild = byChild || id == parent;
            std::printf("parent=%s\n", parent == started.dwProcessId ? "the installer"
                                       : byChild                    ? "what the installer started"
                                                                    : "another program");
            TerminateProcess(process, 0);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    } else {
        std::fputs("window=none\n", stdout);
    }
    // What was started may leave a window of its own: closed again, so that nothing of it stays.
    Sleep(500);
    for (const HWND window : visibleWindows()) {
        bool old = false;
        for (const HWND earlier : before)
            old = old || earlier == window;
        if (old)
            continue;
        wchar_t title[256] = L"";
        GetWindowTextW(window, title, int(std::size(title)));
        report("closed", title);
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    for (const DWORD id : childIds) {
        if (const HANDLE child = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            TerminateProcess(child, 0);
            WaitForSingleObject(child, 5000);
            CloseHandle(child);
        }
    }
    return exitCode == 0 ? 0 : 1;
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
    } else if (wcscmp(command, L"version") == 0 && argc == 3) {
        status = readVersion(argv[2]);
    } else if (wcscmp(command, L"finish") == 0 && argc == 3) {
        status = finish(argv[2]);
    }
    if (status == 2)
        std::fputs("usage: varnholt_package_check link LINK.lnk | start FILE [help] [then PROGRAM ARGS...] |"
                   " version FILE | finish SETUP\n",
                   stderr);
    CoUninitialize();
    return status;
}
