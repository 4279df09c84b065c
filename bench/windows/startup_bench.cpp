// Start-up of the Windows program to its mapped main window, and its peak memory, beside a bare Win32
// program with the same title, menu and icon from the same resources. The bench starts each as a child
// process a number of times, alternating, waits until the child's top-level window with the program's
// title is visible, reads the child's peak working set, and closes it again.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Used both as the bare window's caption and as the text findWindow compares with, so it must
// match the program's own title to the letter; otherwise the program's window is never found.
const wchar_t *const windowTitle = L"Varnholt - Drevmark V1.02";
const wchar_t *const bareFlag = L"--bare-child";

// ---- the bare program ---------------------------------------------------------------------------------------

LRESULT CALLBACK bareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CLOSE from the parent goes to DefWindowProcW, which destroys the window. The quit posted
    // here then ends the message loop and the process, which is what runChild waits for.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int runBareChild()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = bareWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"ICON_1");
    // IDC_ARROW is a narrow or a wide pointer depending on whether UNICODE is defined; the cast
    // makes it fit the wide function either way.
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = L"Menu";
    windowClass.lpszClassName = L"BareWindow";
    if (!RegisterClassExW(&windowClass))
        return 1;
    HWND window = CreateWindowExW(0, L"BareWindow", windowTitle, WS_OVERLAPPEDWINDOW, 100, 100, 550, 450, nullptr,
                                  nullptr, instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    // Sends the first WM_PAINT at once instead of leaving it until the queue is empty.
    UpdateWindow(window);
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 on an error, so the test for greater than 0 ends
    // the loop in both cases.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

// ---- the parent: start, wait for the window, measure ------------------------------------------------------

struct Run {
    // The defaults describe a failed run, which is what runChild returns when the process cannot
    // be created.
    double seconds = 0;
    double peakKilobytes = 0;
    bool ok = false;
};

// Carried through EnumWindows as its LPARAM: the process id goes in, the window comes out, and
// null means not found yet.
struct Search {
    DWORD processId;
    HWND found;
};

// TRUE goes on to the next window, FALSE stops the enumeration. The process id is compared first,
// so another running copy with the same title is not mistaken for this child.
BOOL CALLBACK findWindow(HWND window, LPARAM data)
{
    auto *search = reinterpret_cast<Search *>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    // Room for 63 characters and the closing null. The wanted title has 25, and a longer one that
    // gets cut off cannot equal it.
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    if (std::wcscmp(title, windowTitle) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The quotes keep a path with spaces together as the first argument, so that the bare flag arrives
// as argv[1].
std::wstring quoted(const std::wstring &path) { return L"\"" + path + L"\""; }

Run runChild(const std::wstring &program, const std::wstring &arguments)
{
    Run run;
    // CreateProcessW may write into the command line, so it is given the buffer of a local string
    // and not a constant.
    std::wstring commandLine = quoted(program) + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return run;
    Search search{process.dwProcessId, nullptr};
    const auto deadline = start + std::chrono::seconds(20);
    // Polls until the window is visible, the child has ended or 20 seconds are over. Each pass
    // sleeps for at least about a millisecond, depending on the system timer, so the measured time
    // can be late by that much.
    while (!search.found && std::chrono::steady_clock::now() < deadline) {
        EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
                break;   // ended before it showed a window
            Sleep(1);
        }
    }
    if (search.found) {
        // The time is taken before the wait for idle, which would otherwise count as start-up.
        // That wait lets the child finish its first work, so that its memory is part of the peak.
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        WaitForInputIdle(process.hProcess, 5000);
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        // If the query fails the peak stays 0 while the run can still be ok.
        if (GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters))
            run.peakKilobytes = static_cast<double>(counters.PeakWorkingSetSize) / 1024.0;
        PostMessageW(search.found, WM_CLOSE, 0, 0);
        // The close request is only posted, so the run becomes ok once the process has really
        // ended, within ten seconds.
        run.ok = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
    }
    // Covers a child that never showed its window as well as one that did not close, so none is
    // left running beside the next measurement.
    if (!run.ok)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return run;
}

// Works on a copy because it sorts. With the 15 runs of wmain it is the eighth value in order; an
// even count would give the mean of the two middle values.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A figure of 0 means nothing was measured and counts as missed, which also avoids a division by
// zero. As an example, 230 ms against 200 ms is 1.15 and meets a goal of 1.20.
void printGoal(const char *what, double program, double bare, double goal)
{
    if (program <= 0 || bare <= 0) {
        std::printf("goal: Windows %s vs bare Win32 ratio n/a (goal <= %.2f) MISSED\n", what, goal);
        return;
    }
    const double ratio = program / bare;
    std::printf("goal: Windows %s vs bare Win32 ratio %.2f (goal <= %.2f) %s\n", what, ratio, goal,
                ratio <= goal ? "ok" : "MISSED");
}

std::wstring besideSelf(const wchar_t *name)
{
    wchar_t self[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self)));
    std::wstring path(self, length);
    const std::size_t slash = path.find_last_of(L"\\/");
    // Keeps the folder with its trailing slash and appends the name: from
    // C:\out\bench\startup_bench.exe, "..\varnholt.exe" becomes C:\out\bench\..\varnholt.exe.
    // Without a slash the name stands alone.
    return (slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1)) + name;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    // The first argument has two uses: the flag makes this process the bare child, and anything
    // else is taken as the path of the program to measure.
    if (argc > 1 && std::wcscmp(argv[1], bareFlag) == 0)
        return runBareChild();

    // The program lies one folder up from the bench programs (build/<preset>/varnholt.exe).
    const std::wstring program = argc > 1 ? argv[1] : besideSelf(L"..\\varnholt.exe");
    // The bench starts itself under this fixed file name, so renaming the executable breaks the
    // bare child.
    const std::wstring self = besideSelf(L"startup_bench.exe");
    constexpr int runs = 15;
    std::vector<double> programSeconds, bareSeconds, programPeak, barePeak;
    runChild(program, L"");   // once each to warm the file cache, not counted
    runChild(self, bareFlag);
    // The two programs take turns, so a change in the machine's load during the bench falls on
    // both and disturbs the ratio less.
    for (int i = 0; i < runs; ++i) {
        const Run bare = runChild(self, bareFlag);
        const Run shell = runChild(program, L"");
        // One failed run ends the bench without goal lines. If both children failed, the message
        // names the bare window.
        if (!bare.ok || !shell.ok) {
            std::fprintf(stderr, "startup_bench: a child did not show its window and end cleanly (%s)\n",
                         bare.ok ? "program" : "bare window");
            return 1;
        }
        bareSeconds.push_back(bare.seconds);
        barePeak.push_back(bare.peakKilobytes);
        programSeconds.push_back(shell.seconds);
        programPeak.push_back(shell.peakKilobytes);
    }
    std::printf("start-up to the mapped main window: program %.1f ms, bare Win32 %.1f ms (medians of %d runs)\n",
                median(programSeconds) * 1000, median(bareSeconds) * 1000, runs);
    std::printf("peak working set: program %.0f kB, bare Win32 %.0f kB\n", median(programPeak), median(barePeak));
    printGoal("start-up", median(programSeconds), median(bareSeconds), 1.20);
    printGoal("peak memory", median(programPeak), median(barePeak), 1.15);
    return 0;
}
