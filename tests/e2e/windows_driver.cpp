// windows_driver.exe: works varnholt.exe from the outside, as a user with an automation tool does. It
// starts the program in an empty folder of its own, opens menu commands from the keyboard through the
// program's real menu, finds each dialog among the program's top-level windows by its caption and its
// controls as child windows by their class and text, clicks them, types into the edit fields key by key,
// ends a dialog with OK, Enter, Esc or its close box, and after each design compares waffe.txt byte for
// byte with the sheet expected for those choices. The editor and the HTML viewer are a recorder program
// in the Wine prefix (arg_recorder.exe); every start of it is checked for its one argument. The feature
// dialogs that a design passes with a plain OK come in the order of wizard/chain.h, each found by the
// caption its template in the program file carries.
//
//   windows_driver.exe PROGRAM.exe EXPECTED_SHEETS_FOLDER
//
// Exit code 0 when everything held, 1 when something failed; every failure is printed.
#include "wizard/chain.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------------
// Reporting

int failures = 0;
std::string scenario = "start";

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                        nullptr);
    return bytes;
}

void say(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void fail(const std::string &what)
{
    ++failures;
    say("FAILED [%s]: %s", scenario.c_str(), what.c_str());
}

bool expect(bool condition, const std::string &what)
{
    if (!condition)
        fail(what);
    return condition;
}

// A failure after which the program's state is unknown: the run cannot go on.
struct Abort {};

[[noreturn]] void abortRun(const std::string &what)
{
    fail(what);
    throw Abort{};
}

// ---------------------------------------------------------------------------------------------------
// Files

std::string readBytes(const std::wstring &path, bool *found = nullptr)
{
    if (found)
        *found = false;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::string();
    if (found)
        *found = true;
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// ---------------------------------------------------------------------------------------------------
// The recorder's log: one record per start of the editor or the viewer.

std::wstring logPath;

std::vector<std::vector<std::string>> recordedStarts()
{
    std::vector<std::vector<std::string>> starts;
    const std::string text = readBytes(logPath);
    std::vector<std::string> current;
    bool open = false;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            break;   // a record still being written
        const std::string line = text.substr(begin, end - begin);
        begin = end + 1;
        if (!open && line.rfind("argc ", 0) == 0) {
            open = true;
            current.clear();
        } else if (open && line == "end") {
            starts.push_back(current);
            open = false;
        } else if (open) {
            current.push_back(line);
        }
    }
    return starts;
}

// ---------------------------------------------------------------------------------------------------
// The program and its windows

PROCESS_INFORMATION program{};
HWND mainWindow = nullptr;
const wchar_t *const mainTitle = L"Varnholt - Drevmark V1.02";

std::wstring textOf(HWND window)
{
    wchar_t buffer[512];
    const int length = GetWindowTextW(window, buffer, 512);
    return std::wstring(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::wstring classOf(HWND window)
{
    wchar_t buffer[256];
    const int length = GetClassNameW(window, buffer, 256);
    return std::wstring(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool sameText(const std::wstring &a, const std::wstring &b)
{
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

bool programRuns()
{
    return WaitForSingleObject(program.hProcess, 0) == WAIT_TIMEOUT;
}

// The visible top-level windows of the program, the main window and open menus left out.
std::vector<HWND> programWindows()
{
    struct Search {
        std::vector<HWND> found;
    } search;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == program.dwProcessId && IsWindowVisible(window) && window != mainWindow &&
                classOf(window) != L"#32768")
                reinterpret_cast<Search *>(data)->found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string describeWindows()
{
    std::string text;
    for (HWND window : programWindows())
    {
        text += " [" + utf8(classOf(window)) + " \"" + utf8(textOf(window)) + "\"";
        // A message box tells its text in its static children.
        std::string inside;
        EnumChildWindows(
            window,
            [](HWND child, LPARAM data) -> BOOL {
                if (sameText(classOf(child), L"Static") && !textOf(child).empty())
                    *reinterpret_cast<std::string *>(data) += " \"" + utf8(textOf(child)) + "\"";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&inside));
        text += inside + "]";
    }
    return text.empty() ? " none" : text;
}

// Which window has the activation and the keyboard focus, system-wide and in the program's thread.
std::string activation()
{
    auto name = [](HWND window) {
        if (window == nullptr)
            return std::string("none");
        if (window == mainWindow)
            return std::string("the main window");
        return utf8(classOf(window)) + " \"" + utf8(textOf(window)) + "\"";
    };
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const bool known = program.dwThreadId != 0 && GetGUIThreadInfo(program.dwThreadId, &info);
    return "foreground: " + name(GetForegroundWindow()) + ", active: " + (known ? name(info.hwndActive) : "?") +
           ", focus: " + (known ? name(info.hwndFocus) : "?");
}

bool waitUntil(const std::function<bool()> &condition, DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        if (condition())
            return true;
        if (GetTickCount64() > end)
            return false;
        Sleep(10);
    }
}

// A moment without input for the program, as a person's hand gives it, before the first click or key
// aimed at a window that has just come up or come back. Under Wine the window system tells a program of
// its own focus changes (a dialog shown and activated, a dialog gone) by events that the program reads
// only while it waits for input; a program that is never left waiting reads them late. A focus change
// read late cancels what a key began: the menu that Alt+letter opened closes again at once, as if the
// user had clicked elsewhere.
constexpr DWORD settleMilliseconds = 100;

void settle()
{
    Sleep(settleMilliseconds);
}

// The child window of the class with the text; nullptr when there is none.
HWND findChild(HWND parent, const std::wstring &className, const std::wstring &text)
{
    struct Search {
        const std::wstring *className;
        const std::wstring *text;
        HWND found;
    } search{&className, &text, nullptr};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            if (sameText(classOf(window), *s->className) && textOf(window) == *s->text) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A message box's text as the program gave it, whatever lines it was broken into: the same characters
// apart from blanks and line ends.
std::wstring withoutBreaks(std::wstring text)
{
    std::erase_if(text, [](wchar_t c) { return c == L' ' || c == L'\n' || c == L'\r'; });
    return text;
}

HWND findMessageText(HWND box, const std::wstring &text)
{
    struct Search {
        std::wstring text;
        HWND found;
    } search{withoutBreaks(text), nullptr};
    EnumChildWindows(
        box,
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            if (sameText(classOf(window), L"Static") && withoutBreaks(textOf(window)) == s->text) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// An edit field has no text of its own: it is found by its class and its control id.
HWND findEdit(HWND parent, int id)
{
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            if (sameText(classOf(window), L"Edit") && GetDlgCtrlID(window) == s->id) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The next dialog must be the one with this caption: it must come up, owned by the main window, which it
// disables; a different window coming up instead ends the run.
// The program's dialogs are of the templates' class "bordlg"; a message box is the system's "#32770".
HWND waitForDialog(const std::wstring &caption, const wchar_t *expectedClass = L"bordlg")
{
    HWND dialog = nullptr;
    HWND stranger = nullptr;
    waitUntil(
        [&] {
            if (!programRuns())
                return true;
            for (HWND window : programWindows()) {
                if (textOf(window) == caption && IsWindowEnabled(window))
                    dialog = window;
                else if (IsWindowEnabled(window))
                    stranger = window;
            }
            return dialog != nullptr || stranger != nullptr;
        },
        15000);
    if (dialog == nullptr) {
        if (!programRuns())
            abortRun("the program ended while \"" + utf8(caption) + "\" was awaited");
        abortRun("no dialog \"" + utf8(caption) + "\"; the program's windows:" + describeWindows() + "; " +
                 activation());
    }
    settle();
    expect(GetWindow(dialog, GW_OWNER) == mainWindow, "\"" + utf8(caption) + "\" is not owned by the main window");
    expect(!IsWindowEnabled(mainWindow), "the main window is enabled while \"" + utf8(caption) + "\" is open");
    const std::wstring className = classOf(dialog);
    expect(sameText(className, expectedClass),
           "\"" + utf8(caption) + "\" has the window class \"" + utf8(className) + "\"");
    return dialog;
}

void waitGone(HWND dialog, const std::wstring &caption)
{
    if (!waitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 10000))
        abortRun("\"" + utf8(caption) + "\" stays open");
}

// A message to a window of the program, waiting until it is handled; a program that does not answer
// within 10 s ends the run.
LRESULT sendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 10000, &result))
        abortRun("the program does not answer a message to \"" + utf8(textOf(window)) + "\"");
    return static_cast<LRESULT>(result);
}

HWND focusOf(HWND dialog)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(program.dwThreadId, &info) && info.hwndFocus != nullptr &&
        (info.hwndFocus == dialog || IsChild(dialog, info.hwndFocus)))
        return info.hwndFocus;
    return dialog;
}

// A key pressed and released where the dialog has its focus, as the keyboard delivers it.
void pressKey(HWND dialog, WORD key)
{
    HWND target = focusOf(dialog);
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    PostMessageW(target, WM_KEYDOWN, key, 1 | (scan << 16));
    PostMessageW(target, WM_KEYUP, key, 1 | (scan << 16) | (1u << 30) | (1u << 31));
}

// ---------------------------------------------------------------------------------------------------
// The menu

struct MenuCommand {
    const wchar_t *popup;   // texts with their "&"
    const wchar_t *item;
};

wchar_t accessKey(const wchar_t *text)
{
    for (const wchar_t *c = text; *c != L'\0'; ++c) {
        if (*c == L'&' && c[1] != L'\0' && c[1] != L'&') {
            wchar_t key[1] = {c[1]};
            CharLowerBuffW(key, 1);
            return key[0];
        }
    }
    return 0;
}

bool menuVisible()
{
    bool open = false;
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == program.dwProcessId && IsWindowVisible(window) && classOf(window) == L"#32768")
                *reinterpret_cast<bool *>(data) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&open));
    return open;
}

// Alt and the pop-up's access key open the pop-up of the menu bar; the item's access key chooses the
// item, and the menu sends its command to the main window.
void choose(const MenuCommand &command)
{
    settle();
    if (!IsWindowEnabled(mainWindow))
        abortRun("the main window is disabled when \"" + utf8(command.item) + "\" is to be chosen");
    const wchar_t popupKey = accessKey(command.popup);
    const wchar_t itemKey = accessKey(command.item);
    PostMessageW(mainWindow, WM_SYSCHAR, popupKey, 1u | (1u << 29));
    if (!waitUntil(menuVisible, 5000))
        abortRun("Alt+" + utf8(std::wstring(1, popupKey)) + " opens no menu; " + activation());
    PostMessageW(mainWindow, WM_CHAR, itemKey, 1);
    if (!waitUntil([] { return !menuVisible(); }, 5000))
        abortRun("the menu stays open after \"" + utf8(std::wstring(1, itemKey)) + "\"");
}

// The menu bar as the program has it, read from the outside where the system allows it.
void checkMenuTexts()
{
    HMENU bar = GetMenu(mainWindow);
    const int count = bar ? GetMenuItemCount(bar) : -1;
    if (count < 0) {
        // Wine keeps a menu's items in the process that owns it: GetMenu answers the handle, but the
        // item queries fail from outside. The items are still chosen through that menu by their keys.
        say("note: the main window's menu (handle %p) cannot be read from another process here; its items are "
            "reached by their access keys",
            static_cast<void *>(bar));
        return;
    }
    const wchar_t *expected[] = {L"&Datei", L"Neue &Waffe", L"&Hilfe"};
    expect(count == 3, "the menu bar has " + std::to_string(count) + " pop-ups");
    for (int i = 0; i < count && i < 3; ++i) {
        wchar_t text[128];
        GetMenuStringW(bar, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        expect(std::wstring(text) == expected[i], "pop-up " + std::to_string(i) + " reads \"" + utf8(text) + "\"");
    }
}

// ---------------------------------------------------------------------------------------------------
// Dialogs

enum class Ending { Ok, Enter, Escape, CloseBox };

struct Click {
    const wchar_t *className;
    const wchar_t *text;
};

struct Typed {
    int editId;
    const wchar_t *text;
};

struct Step {
    const wchar_t *caption;
    std::vector<Click> clicks = {};
    std::vector<Typed> typed = {};
    Ending ending = Ending::Ok;
};

void clickControl(HWND dialog, const Click &click)
{
    HWND control = findChild(dialog, click.className, click.text);
    if (control == nullptr)
        abortRun("no control " + utf8(click.className) + " \"" + utf8(click.text) + "\" in \"" + utf8(textOf(dialog)) +
                 "\"");
    sendTo(control, BM_CLICK, 0, 0);
    const LRESULT state = sendTo(control, BM_GETCHECK, 0, 0);
    expect(state == BST_CHECKED || sameText(click.className, L"BorCheck"),
           utf8(click.className) + " \"" + utf8(click.text) + "\" is not checked after its click");
}

void typeInto(HWND dialog, const Typed &typed)
{
    HWND edit = findEdit(dialog, typed.editId);
    if (edit == nullptr)
        abortRun("no edit field " + std::to_string(typed.editId) + " in \"" + utf8(textOf(dialog)) + "\"");
    for (const wchar_t *c = typed.text; *c != L'\0'; ++c)
        sendTo(edit, WM_CHAR, *c, 1);
    // GetWindowTextW answers only a window's caption across processes; a control's text is asked for.
    wchar_t buffer[64] = {};
    sendTo(edit, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(buffer));
    expect(std::wstring(buffer) == typed.text, "edit field " + std::to_string(typed.editId) + " holds \"" +
                                           utf8(buffer) + "\" after \"" + utf8(typed.text) + "\" was typed");
}

void end(HWND dialog, Ending ending)
{
    switch (ending) {
    case Ending::Ok: {
        HWND ok = findChild(dialog, L"BorBtn", L"OK");
        if (ok == nullptr)
            abortRun("no BorBtn \"OK\" in \"" + utf8(textOf(dialog)) + "\"");
        PostMessageW(ok, BM_CLICK, 0, 0);
        break;
    }
    case Ending::Enter:
        pressKey(dialog, VK_RETURN);
        break;
    case Ending::Escape:
        pressKey(dialog, VK_ESCAPE);
        break;
    case Ending::CloseBox:
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

void perform(const Step &step)
{
    HWND dialog = waitForDialog(step.caption);
    for (const Click &click : step.clicks)
        clickControl(dialog, click);
    for (const Typed &typed : step.typed)
        typeInto(dialog, typed);
    end(dialog, step.ending);
    waitGone(dialog, step.caption);
}

// ---------------------------------------------------------------------------------------------------
// Editor starts and data sheets

std::wstring workFolder;
std::wstring expectedFolder;

std::wstring sheetPath()
{
    return workFolder + L"\\waffe.txt";
}

// The next start of the editor, which must come, with exactly one argument: the sheet's absolute path.
void expectEditorStart(std::size_t startsBefore)
{
    if (!waitUntil([&] { return recordedStarts().size() > startsBefore; }, 10000))
        abortRun("the editor was not started; the program's windows:" + describeWindows());
    const auto starts = recordedStarts();
    expect(starts.size() == startsBefore + 1, "the editor was started " +
                                                  std::to_string(starts.size() - startsBefore) + " times");
    const std::vector<std::string> &arguments = starts[startsBefore];
    std::string shown;
    for (const std::string &argument : arguments)
        shown += " <" + argument + ">";
    expect(arguments.size() == 1 && arguments[0] == utf8(sheetPath()),
           "the editor's arguments are" + shown + ", expected one: <" + utf8(sheetPath()) + ">");
}

// The main window is back, with no dialog or message box of the program left open.
void expectIdle()
{
    if (!waitUntil([] { return IsWindowEnabled(mainWindow) && programWindows().empty(); }, 5000))
        fail("after the command the program still shows:" + describeWindows());
}

std::string firstDifference(const std::string &actual, const std::string &expected)
{
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const std::size_t lineStart = expected.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    auto lineAt = [from](const std::string &text) {
        if (from >= text.size())
            return std::string("(end of file)");
        const std::size_t end = text.find("\r\n", from);
        return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    };
    return "first difference at byte " + std::to_string(at) + ": got \"" + lineAt(actual) + "\", expected \"" +
           lineAt(expected) + "\" (code page 1252 bytes)";
}

// The sheet is written through a temporary file beside it: nothing of that may stay in the user's folder.
void expectOnlySheetInFolder()
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((workFolder + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(name);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    std::string listed;
    for (const std::wstring &name : names)
        listed += " <" + utf8(name) + ">";
    expect(names.size() == 1 && names[0] == L"waffe.txt", "the working folder holds" + listed);
}

struct Design {
    const char *name;   // also the expected sheet's file name
    MenuCommand command;
    std::vector<Step> steps;
};

void runDesign(const Design &design)
{
    scenario = design.name;
    const int failuresBefore = failures;
    const std::size_t startsBefore = recordedStarts().size();
    choose(design.command);
    for (const Step &step : design.steps)
        perform(step);
    expectEditorStart(startsBefore);
    expectIdle();
    bool found = false;
    const std::string actual = readBytes(sheetPath(), &found);
    bool expectedFound = false;
    const std::string expected =
        readBytes(expectedFolder + L"\\" + std::wstring(design.name, design.name + std::strlen(design.name)) + L".txt",
                  &expectedFound);
    if (!expect(expectedFound, std::string("no expected sheet ") + design.name + ".txt"))
        return;
    expectOnlySheetInFolder();
    if (expect(found, "no waffe.txt in the working folder") && actual != expected)
        fail("waffe.txt differs from " + std::string(design.name) + ".txt: " + firstDifference(actual, expected));
    if (failures == failuresBefore)
        say("ok: %s", design.name);
}

// ---------------------------------------------------------------------------------------------------
// Starting and ending the program

std::wstring programPath;

void start(const std::wstring &folderName)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = temp;
    if (!folder.empty() && folder.back() == L'\\')
        folder.pop_back();
    folder += L"\\" + folderName;
    if (!CreateDirectoryW(folder.c_str(), nullptr))
        abortRun("cannot make the working folder " + utf8(folder));
    workFolder = folder;

    std::wstring line = L"\"" + programPath + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    program = PROCESS_INFORMATION{};
    if (!CreateProcessW(programPath.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &program))
        abortRun("cannot start " + utf8(programPath) + " (error " + std::to_string(GetLastError()) + ")");
    WaitForInputIdle(program.hProcess, 15000);
    waitUntil(
        [] {
            mainWindow = FindWindowW(nullptr, mainTitle);
            return mainWindow != nullptr && IsWindowVisible(mainWindow);
        },
        15000);
    if (mainWindow == nullptr)
        abortRun("no main window \"Varnholt - Drevmark V1.02\"");
    DWORD owner = 0;
    GetWindowThreadProcessId(mainWindow, &owner);
    expect(owner == program.dwProcessId, "the window \"Varnholt - Drevmark V1.02\" belongs to another process");
    expect(classOf(mainWindow) == mainTitle, "the main window's class is \"" + utf8(classOf(mainWindow)) + "\"");
    RECT place{};
    GetWindowRect(mainWindow, &place);
    expect(place.left == 100 && place.top == 100 && place.right - place.left == 550 && place.bottom - place.top == 450,
           "the main window is at " + std::to_string(place.left) + "," + std::to_string(place.top) + " with " +
               std::to_string(place.right - place.left) + " x " + std::to_string(place.bottom - place.top));
}

void expectExit(DWORD expectedCode)
{
    if (WaitForSingleObject(program.hProcess, 10000) != WAIT_OBJECT_0)
        abortRun("the program does not end; its windows:" + describeWindows());
    DWORD code = 0;
    GetExitCodeProcess(program.hProcess, &code);
    expect(code == expectedCode, "the program ended with exit code " + std::to_string(code));
    CloseHandle(program.hThread);
    CloseHandle(program.hProcess);
    program = PROCESS_INFORMATION{};
    mainWindow = nullptr;
}

void stopAfterFailure()
{
    if (program.hProcess != nullptr && programRuns()) {
        say("the program's windows at the end:%s", describeWindows().c_str());
        TerminateProcess(program.hProcess, 99);
        WaitForSingleObject(program.hProcess, 5000);
    }
}

// ---------------------------------------------------------------------------------------------------
// The scenarios

const MenuCommand lastSheet{L"&Datei", L"&Letzte Waffe anzeigen"};
const MenuCommand exitCommand{L"&Datei", L"&Ende"};
const MenuCommand helpCommand{L"&Hilfe", L"&Hilfe"};
const MenuCommand aboutCommand{L"&Hilfe", L"Ü&ber"};

Step ok(const wchar_t *caption, std::vector<Click> clicks = {}, std::vector<Typed> typed = {})
{
    return Step{caption, std::move(clicks), std::move(typed), Ending::Ok};
}

// The caption of one of the program's dialog templates, read from the DIALOG resource in its program file
// as the system hands it out; empty when the file has no such template.
std::wstring templateCaption(const char *templateName)
{
    HMODULE file = LoadLibraryExW(programPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (file == nullptr)
        return std::wstring();
    std::wstring caption;
    const std::wstring name(templateName, templateName + std::strlen(templateName));
    HRSRC found = FindResourceW(file, name.c_str(), RT_DIALOG);
    const auto *words = found ? static_cast<const WORD *>(LockResource(LoadResource(file, found))) : nullptr;
    if (words != nullptr) {
        // A DLGTEMPLATE: style, extended style, control count, x, y, width and height (9 words); a
        // DLGTEMPLATEEX starts with 1, 0xFFFF and has 13. Then the menu and the class, each a string or
        // 0xFFFF and a number, then the caption.
        const WORD *at = words + (words[1] == 0xFFFF ? 13 : 9);
        for (int field = 0; field < 2; ++field) {
            if (*at == 0xFFFF) {
                at += 2;
            } else {
                while (*at != 0)
                    ++at;
                ++at;
            }
        }
        caption = reinterpret_cast<const wchar_t *>(at);
    }
    FreeLibrary(file);
    return caption;
}

// The feature dialogs' captions in the chain's order.
const std::vector<std::wstring> &chainCaptions()
{
    static const std::vector<std::wstring> captions = [] {
        std::vector<std::wstring> result;
        for (const char *templateName : featureDialogChain) {
            result.push_back(templateCaption(templateName));
            if (result.back().empty())
                abortRun(std::string("no dialog template ") + templateName + " in the program file");
        }
        return result;
    }();
    return captions;
}

// Every dialog of a full chain after the caliber dialog, a plain OK each, up to the one named.
std::vector<Step> plainOks(std::vector<Step> chosen, const wchar_t *last = L"EndModifikatoren")
{
    std::vector<Step> steps;
    for (const std::wstring &caption : chainCaptions()) {
        Step step = ok(caption.c_str());
        for (const Step &choice : chosen) {
            if (choice.caption == caption)
                step = choice;
        }
        steps.push_back(step);
        if (caption == last)
            break;
    }
    return steps;
}

std::vector<Step> join(std::vector<Step> first, const std::vector<Step> &rest)
{
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

const wchar_t *const radio = L"BorRadio";
const wchar_t *const check = L"BorCheck";

std::vector<Design> firstRunDesigns()
{
    return {
        // Heavy pistol cancelled with Esc in the targeting and security dialog: no later dialog shows.
        {"heavy_pistol_cancelled_in_targsec",
         {L"Neue &Waffe", L"&Schwere Pistole"},
         join({ok(L"Schwere Pistole - Kaliber", {{radio, L".357 (Schaden: 8M, 10 Schuss im Clip)"}})},
              plainOks({ok(L"Fireing Method", {{radio, L"Blowback"}}),
                        ok(L"Rückstoß Features",
                           {{check, L"interner Schalldämpfer installiert"},
                            {check, L"Shock Pads (Benötigen \"Stütze\" Platz)"}},
                           {{109, L"1"}}),
                        Step{L"Zielerfassung und Sicherheit",
                             {{check, L"Smartgunverbindung installiert"}, {check, L"Transponder Sicherheitssystem"}},
                             {},
                             Ending::Escape}},
                       L"Zielerfassung und Sicherheit"))},
        // Assault rifle with something in every dialog and levels typed into five edit fields.
        {"assault_rifle_fully_equipped",
         {L"Neue &Waffe", L"Sturmgeweh&r"},
         join({ok(L"Strumgewehr - Kaliber", {{radio, L".308 (Schaden: 8S, 20 Schuss im Clip)"}})},
              plainOks({
                  ok(L"Feuerwaffen - Features", {{radio, L"Polymer Design"}, {check, L"Gewichtsreduzierung"}},
                     {{111, L"2"}}),
                  ok(L"Munitions Features", {{radio, L"Mehr Munition"}}, {{104, L"10"}}),
                  ok(L"Fireing Method", {{radio, L"Gas Operated"}}),
                  ok(L"Munitions Zufuhr", {{radio, L"Top-Feed"}}),
                  ok(L"Munitions Einfuhr", {{radio, L"Clip (Std)"}}),
                  ok(L"Rückstoß Features",
                     {{check, L"Persönlicher Griff (-1)"},
                      {radio, L"Verb. Gas Ventil (Benötigt \"Lauf\" Platz)"},
                      {check, L"Interner Mechanismus"},
                      {check, L"Shock Pads (Benötigen \"Stütze\" Platz)"},
                      {check, L"interner Schalldämpfer installiert"}},
                     {{106, L"2"}, {107, L"3"}, {109, L"2"}}),
                  ok(L"Zielerfassung und Sicherheit",
                     {{check, L"Smartgunverbindung installiert"},
                      {radio, L"Level 2"},
                      {radio, L"Intern"},
                      {check, L"Biometrische Sicherheit"},
                      {check, L"verbessertes System"},
                      {check, L"Transponder Sicherheitssystem"}}),
                  ok(L"Zielerfassung", {{radio, L"Ja"}, {check, L"Laserpointer"}, {radio, L"Restlichtverstärker"}}),
                  ok(L"EndModifikatoren", {{radio, L"Markenname (Ares, Colt, HK, Walther usw.)"}}),
              }))},
        // Light pistol for civilians.
        {"civilian_light_pistol",
         {L"Neue &Waffe", L"&Leichte Pistole"},
         join({ok(L"Leichte Pistole - Kaliber", {{radio, L"9mm (Schaden: 6L, 12 Schuss im Clip)"}})},
              plainOks({
                  ok(L"Feuerwaffen - Features", {{check, L"Aufsatz"}, {check, L"Kompaktes Design"}}, {{113, L"1"}}),
                  ok(L"Feuermodus", {{radio, L"Einzelschuss (EM)"}}),
                  ok(L"Fireing Method", {{radio, L"Recoil Operated"}}),
                  ok(L"Rückstoß Features",
                     {{check, L"Persönlicher Griff (-1)"}, {radio, L"Gas Ventil (Benötigt \"Lauf\" Platz)"}}),
                  ok(L"Zielerfassung und Sicherheit", {{check, L"Transponder Sicherheitssystem"}}),
                  ok(L"Zielerfassung", {{radio, L"Nein"}, {check, L"Laserpointer"}}),
                  ok(L"EndModifikatoren", {{radio, L"Markenname (Ares, Colt, HK, Walther usw.)"}}),
              }))},
        // The automatic pistol has no caliber dialog; its first feature dialog is closed by its close box.
        {"automatic_pistol_closed_in_firearm_features",
         {L"Neue &Waffe", L"&Automatik"},
         {Step{L"Feuerwaffen - Features", {{radio, L"Keramik Konstruktion"}}, {{111, L"3"}}, Ending::CloseBox}}},
        // Esc in the caliber dialog does not stop the chain.
        {"shotgun_caliber_cancelled",
         {L"Neue &Waffe", L"Sh&otgun"},
         join({Step{L"Shotgun - Kaliber", {{radio, L"12 gauge (Schaden: 10S, 8 Schuss im Magazin)"}}, {},
                    Ending::Escape}},
              plainOks({
                  ok(L"Feuerwaffen - Features", {{radio, L"Stahlkonstruktion"}}),
                  ok(L"Feuermodus", {{check, L"Salvenmodus"}}),
                  ok(L"Munitions Einfuhr", {{radio, L"Magazin"}}, {{106, L"3"}}),
                  ok(L"EndModifikatoren", {{radio, L"billiges Immitat"}}),
              }))},
        // Every dialog of the hold-out pistol ended with Enter, which presses the default OK button.
        {"hold_out_by_enter",
         {L"Neue &Waffe", L"&Hold Out"},
         [] {
             std::vector<Step> steps =
                 join({ok(L"Hold Out - Kaliber", {{radio, L".40 (Schaden: 4M, 2 Schuss im Clip)"}})},
                      plainOks({
                          ok(L"Feuerwaffen - Features",
                             {{radio, L"Keramik Konstruktion"}, {check, L"Kompaktes Design"}}, {{113, L"2"}}),
                          ok(L"Munitions Features", {{radio, L"Weniger Munition"}}, {{104, L"1"}}),
                      }));
             for (Step &step : steps)
                 step.ending = Ending::Enter;
             return steps;
         }()},
    };
}

void runFirstProgram()
{
    // A folder name with an umlaut, "&", "%", "^", blanks and Greek letters.
    start(L"Jürgen & Co 100% ^Spiele Ωμέγα");
    checkMenuTexts();

    // Before the first design there is no sheet to show: a message box owned by the main window says so
    // and names the path; no editor is started.
    scenario = "last sheet before any design";
    std::size_t starts = recordedStarts().size();
    choose(lastSheet);
    HWND box = waitForDialog(mainTitle, L"#32770");
    const std::wstring message = L"Es wurde noch kein Datenblatt geschrieben.\n\n„" + sheetPath() +
                                 L"“ gibt es noch nicht. Entwerfen Sie zuerst eine Waffe im Menü „Neue Waffe“.";
    expect(findMessageText(box, message) != nullptr,
           "the message box does not read as expected; the program's windows:" + describeWindows());
    HWND boxOk = findChild(box, L"Button", L"OK");
    if (boxOk == nullptr)
        abortRun("the message box has no OK button");
    PostMessageW(boxOk, BM_CLICK, 0, 0);
    waitGone(box, mainTitle);
    expectIdle();
    expect(recordedStarts().size() == starts, "the editor was started with no sheet to show");
    expect(!exists(sheetPath()), "showing the last sheet made a waffe.txt");

    for (const Design &design : firstRunDesigns())
        runDesign(design);

    scenario = "last sheet again";
    const std::string before = readBytes(sheetPath());
    starts = recordedStarts().size();
    choose(lastSheet);
    expectEditorStart(starts);
    expectIdle();
    expect(readBytes(sheetPath()) == before, "showing the last sheet changed waffe.txt");

    scenario = "help";
    starts = recordedStarts().size();
    choose(helpCommand);
    if (waitUntil([&] { return recordedStarts().size() > starts; }, 10000)) {
        const std::vector<std::string> arguments = recordedStarts()[starts];
        // The help document beside the program.
        const std::wstring help = programPath.substr(0, programPath.find_last_of(L"\\/") + 1) + L"KORVEX.html";
        expect(arguments.size() == 1 && arguments[0] == utf8(help),
               "the HTML viewer got " + std::to_string(arguments.size()) + " arguments, the first \"" +
                   (arguments.empty() ? std::string() : arguments[0]) + "\", expected one: \"" + utf8(help) + "\"");
    } else {
        fail("no HTML viewer was started for the help");
    }
    Sleep(300);
    expectIdle();

    // The About box has no caption bar; its window is named by its title line, as the task list and
    // screen readers show it.
    scenario = "about box";
    choose(aboutCommand);
    HWND about = waitForDialog(L"Varnholt - Drevmark Version 1.02");
    expect((GetWindowLongW(about, GWL_STYLE) & WS_CAPTION) != WS_CAPTION, "the About box has a caption bar");
    expect(findChild(about, L"BorStatic", L"Varnholt - Drevmark Version 1.02") != nullptr,
           "the About box lacks its title line");
    end(about, Ending::Ok);
    waitGone(about, L"Varnholt - Drevmark Version 1.02");
    expectIdle();

    // The exit dialog, left three ways without ending the program, then confirmed.
    const Ending keepRunning[] = {Ending::Escape, Ending::CloseBox};
    scenario = "exit dialog, Abbrechen";
    choose(exitCommand);
    HWND exitDialog = waitForDialog(L"Programmende?");
    expect(findChild(exitDialog, L"BorStatic", L"Wollen Sie Varnholt wirklich beenden?") != nullptr,
           "the exit dialog lacks its question");
    HWND cancel = findChild(exitDialog, L"BorBtn", L"Abbrechen");
    if (cancel == nullptr)
        abortRun("no BorBtn \"Abbrechen\" in the exit dialog");
    PostMessageW(cancel, BM_CLICK, 0, 0);
    waitGone(exitDialog, L"Programmende?");
    expectIdle();
    expect(programRuns(), "Abbrechen in the exit dialog ended the program");
    for (Ending ending : keepRunning) {
        scenario = ending == Ending::Escape ? "exit dialog, Esc" : "exit dialog, close box";
        choose(exitCommand);
        exitDialog = waitForDialog(L"Programmende?");
        end(exitDialog, ending);
        waitGone(exitDialog, L"Programmende?");
        expectIdle();
        expect(programRuns(), scenario + " ended the program");
    }
    scenario = "exit dialog, OK";
    choose(exitCommand);
    exitDialog = waitForDialog(L"Programmende?");
    end(exitDialog, Ending::Ok);
    expectExit(0);
}

void runSecondProgram()
{
    // Another empty folder: a percent-delimited word, "^&", Japanese letters and an umlaut.
    start(L"Spiele %PATH% ^& 日本 für");
    runDesign({"submachine_gun_external_link",
               {L"Neue &Waffe", L"&Maschinenpistole"},
               join({ok(L"Maschinenpistolen - Kaliber", {{radio, L"10mm (Schaden: 7M, 15 Schuss im Clip)"}})},
                    plainOks({
                        ok(L"Zielerfassung und Sicherheit",
                           {{check, L"Smartgunverbindung installiert"},
                            {radio, L"Level 1"},
                            {radio, L"Extern"},
                            {radio, L"Aufsatz"}}),
                        ok(L"Zielerfassung", {{radio, L"Ja"}, {radio, L"Restlichtverstärker"}}),
                        ok(L"EndModifikatoren", {{radio, L"Die Waffe ist SOTA"}}),
                    }))});

    // The close box of the main window ends the program without asking.
    scenario = "main window closed";
    PostMessageW(mainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    expectExit(0);
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: windows_driver.exe PROGRAM.exe EXPECTED_SHEETS_FOLDER\n");
        return 2;
    }
    programPath = argv[1];
    expectedFolder = argv[2];
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    logPath = std::wstring(temp) + L"varnholt-e2e-starts-" + std::to_wstring(GetCurrentProcessId()) + L".log";
    DeleteFileW(logPath.c_str());
    SetEnvironmentVariableW(L"VARNHOLT_E2E_LOG", logPath.c_str());

    try {
        runFirstProgram();
        runSecondProgram();
    } catch (const Abort &) {
        stopAfterFailure();
    }
    if (failures == 0)
        say("windows end-to-end: all passed");
    else
        say("windows end-to-end: %d failure(s)", failures);
    return failures == 0 ? 0 : 1;
}
