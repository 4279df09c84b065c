// The program's window system: a small Windows-like API by the classic names (DialogBox, GetDlgItem,
// SendMessage, the message loop), on the real Win32 API on Windows, over Qt Widgets on Linux and macOS,
// and over the page's DOM in the browser. Nothing above this layer sees a Qt, Windows or page type.
//
// Texts handed to these calls are UTF-8, as the source's literals are; GetWindowText alone answers in
// code page 1252 bytes, the encoding of the design record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct WindowObject;
using Handle = WindowObject *;   // a window, dialog or control; nullptr is "no window"
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

using DialogProc = bool (*)(Handle dialog, unsigned message, WParam wParam, LParam lParam);
using WindowProc = LResult (*)(Handle window, unsigned message, WParam wParam, LParam lParam);

// ---- messages and constants --------------------------------------------------------------------------
// What the program and the backends name themselves; test_seam.h adds the messages only tests send.
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_CLOSE = 0x0010;   // the close box and Alt+F4 on a main window, before WM_DESTROY
inline constexpr unsigned WM_QUIT = 0x0012;    // what PostQuitMessage queues, GetMessage's last message
inline constexpr unsigned WM_INITDIALOG = 0x0110;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned BM_GETCHECK = 0x00F0;

// The OK and Cancel commands; the ids header of the resource script defines the same two names.
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif

// BM_GETCHECK's answers.
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;
inline constexpr int BST_INDETERMINATE = 2;

inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_ICONSTOP = 0x0010;
inline constexpr unsigned MB_ICONINFORMATION = 0x0040;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;

inline constexpr int SW_SHOWNORMAL = 1;

inline constexpr std::uint32_t CS_VREDRAW = 0x0001;
inline constexpr std::uint32_t CS_HREDRAW = 0x0002;
inline constexpr std::uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;

// The low word of a WM_COMMAND's wParam is the id of the control or menu item that sent it.
inline constexpr int LOWORD(WParam value) { return static_cast<int>(value & 0xFFFF); }

// ---- dialogs ---------------------------------------------------------------------------------------------

// Builds the dialog from the template of that name in the program's resource script, runs it modally with
// owner disabled, and returns the result passed to EndDialog. Returns -1 at once, without showing
// anything, when there is no such template.
int DialogBox(const char *templateName, Handle owner, DialogProc procedure);
bool EndDialog(Handle dialog, int result);

// The first control of that id in template order; nullptr when the dialog has none.
Handle GetDlgItem(Handle dialog, int id);

// BM_GETCHECK answers 0, 1 (BST_CHECKED) or 2 for buttons, 0 for anything else or nullptr.
LResult SendMessage(Handle window, unsigned message, WParam wParam, LParam lParam);

// Copies at most room - 1 code page 1252 bytes of the window's text and a terminating NUL into buffer
// ("?" for a character code page 1252 lacks); returns the count copied. room < 1 copies nothing.
int GetWindowText(Handle window, char *buffer, int room);

// A modal message box; returns IDOK. owner may be nullptr.
int MessageBox(Handle owner, const char *text, const char *caption, unsigned type);

// ---- main window and message loop --------------------------------------------------------------------

struct WndClass {
    std::uint32_t style = 0;
    WindowProc windowProc = nullptr;
    std::string className;
    std::string menuName;   // menu resource in the script, "" for none
};

struct Msg {
    Handle window = nullptr;
    unsigned message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

// Registers a window class. Fails (false, with the reason in *reason when given) when no window can be
// shown at all, for example when there is no display, or when the resource script does not parse.
bool RegisterClass(const WndClass &windowClass, std::string *reason = nullptr);

// An overlapped top-level window of a registered class with the class's menu, nullptr on failure.
Handle CreateWindow(const char *className, const char *title, std::uint32_t style, int x, int y,
                    int width, int height, Handle parent);
bool ShowWindow(Handle window, int showMode);
bool UpdateWindow(Handle window);

// Waits for the next posted message of the program, in the order they were posted; false when it is
// the quit message (which PostQuitMessage queues like any other message).
bool GetMessage(Msg *message);
bool TranslateMessage(const Msg *message);
LResult DispatchMessage(const Msg *message);
void PostQuitMessage(int exitCode);
LResult DefWindowProc(Handle window, unsigned message, WParam wParam, LParam lParam);
Handle GetFocus();

// ---- the data sheet, the help and the program's folders ----------------------------------------------------
// The data sheet is the file of its name (core's dataSheetName) in the current folder, written by the core
// through WriteDataSheet (core/data_sheet.h); in the browser the site's storage stands for the folder.
// The help document is the program's own file of its name. Names shown to the user are UTF-8: on POSIX
// systems a name that is no UTF-8 shows U+FFFD in its place, and the file is still reached by its own
// bytes.

// Whether the current folder holds the sheet of that name (a regular file, or a link to one; in the
// browser, the sheet the site's storage holds now, whichever tab wrote it).
bool DataSheetExists(const std::string &name);

// The sheet's full name as a message shows it: the current folder's path and the name (in the browser
// "/" and the name).
std::string DataSheetDisplayName(const std::string &name);

// What the program does when an opener it started ends with a failure later on (POSIX systems: xdg-open,
// open that find nothing to open the file with): file is the name of the file the opener was given, as a
// message shows it, reason says what happened, in German. Called from the message loop once the opener
// has ended, never inside the call that started it; owner is the window given to that call, or nullptr
// when it is gone by then.
using OpenFailed = void (*)(Handle owner, const std::string &file, const std::string &reason);

// Opens the sheet of that name in the system's text editor and does not wait for it. Windows: notepad.exe
// of the Windows directory with the sheet's path as its one argument (CreateProcessW); elsewhere xdg-open
// with the path, on macOS open -t with it; in the browser a window of the page with the sheet's text,
// read from storage at that moment, and its download. When the editor cannot be started at all: false,
// with the reason in *reason (German where the backend words it itself, else as the system words it).
// When the opener starts and ends with a failure later, failed is called as described above (never on
// Windows, where notepad.exe reports its own failures); nothing waits for the opener meanwhile.
bool OpenDataSheetInEditor(Handle owner, const std::string &name, OpenFailed failed, std::string *reason = nullptr);

// The help document of that name: beside the program or installed (findHelpFile); in the browser the
// site's file beside the page. Whether it is there, and its name as a message shows it.
bool HelpDocumentExists(const std::string &name);
std::string HelpDocumentDisplayName(const std::string &name);

// Opens the help document of that name at that topic (the id of an element of the document, "" for its
// top) in the viewer the user has chosen for its kind, and does not wait for it. Windows: the document
// through ShellExecuteW, which takes no topic; elsewhere a file: URL with the topic as its fragment,
// through xdg-open or macOS's open; in the browser the site's file in a new tab. Fails, and reports a
// late failure, as OpenDataSheetInEditor does.
bool OpenHelp(Handle owner, const std::string &name, const std::string &topic, OpenFailed failed,
              std::string *reason = nullptr);

// Where a program in programDirectory finds its help document of that name on systems with files: beside
// it (the build tree), else in ../share/varnholt (installed); the path beside it when neither exists.
std::filesystem::path findHelpFile(const std::filesystem::path &programDirectory, const std::string &name);

// Paths are the system's own: on POSIX systems the bytes of a name, UTF-16 on Windows. What the backends
// and their tests ask of the system's folders (not in the browser, which has none).

// The process's current directory.
std::filesystem::path GetCurrentDirectory();

// The folder the program file lies in.
std::filesystem::path GetProgramDirectory();

// ---- the terminal ----------------------------------------------------------------------------------------

// What became of a text for the terminal: written whole; not written because the program has no
// terminal to write to (a Windows program with windows has no console); or not written whole because
// standard output is closed, not open for writing, or takes less than all (a full disk, a flush that
// fails), which has then been said in German on standard error.
enum class TerminalWrite { Written, NoTerminal, Failed };

// Writes text (UTF-8) whole to the program's standard output, for a program started from a terminal. The
// Win32 and browser backends always answer NoTerminal.
TerminalWrite WriteToTerminal(const std::string &text);
