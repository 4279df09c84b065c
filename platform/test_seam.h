// The test seam: lets a test act on the next modal dialog the program opens, the way a person does
// (real clicks, typed text, Enter, Esc, the close box), headless, on every backend; and the calls of the
// layer that only tests make. Linked into the test runner only.
#pragma once

#include "platform/common/control_rules.h"
#include "platform/platform.h"

#include <climits>
#include <functional>
#include <string>
#include <vector>

// ---- what only tests send or post ---------------------------------------------------------------------------
// By their Windows names and values. Where <windows.h> came first, its macros of the same values stand.
#ifndef WM_NULL
inline constexpr unsigned WM_NULL = 0x0000;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned BM_SETCHECK = 0x00F1;
#endif

// SendMessage(control, BM_SETCHECK, state, 0) sets a button's check state (0, 1 or 2; 2 makes any check
// box a three-state one). A seam hook of each backend does it; the program never sets a check.

// Destroys a main window: WM_DESTROY reaches its procedure, and the window is gone.
bool DestroyWindow(Handle window);
// Puts a message into the program's queue behind what is there, as a menu click does; window nullptr
// is a message for the loop itself. GetMessage takes it out in order.
bool PostMessage(Handle window, unsigned message, WParam wParam, LParam lParam);
// The exit code that the last WM_QUIT GetMessage took out of the queue carried.
int QuitExitCode();
// Starts program with these arguments (UTF-8 on Windows, the bytes as they stand elsewhere), each handed
// over as one argument (no shell, no command line), and does not wait for it; a bare name is looked up
// as the system does. On failure returns false with the reason in *reason. The openers of platform.h
// start their programs this way.
bool StartProgram(const std::string &program, const std::vector<std::string> &arguments,
                  std::string *reason = nullptr);

namespace seam {

// A rectangle in pixels (on the screen for windows, in the dialog for its controls).
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect &) const = default;
};

// One control of an open dialog as the user and a screen reader see it.
struct ControlView {
    int id = -1;
    std::string role;        // "push button", "check box", "radio button", "editable text", "label", "separator", ...
    std::string name;        // accessible name (UTF-8)
    std::string labelledBy;  // the accessible name of the label that names it, "" for none
    std::string context;     // the name of the group it lies in (its nearest ancestor of the grouping role),
                             // the dialog's name where it lies in none
    Rect rect;               // in the dialog's client area
    bool onTop = false;      // a click at its centre reaches this control (nothing lies over it)
    int textWidth = 0;       // what its text needs, word-wrapped within its width (on Windows within its
    int textHeight = 0;      // width less textMargin), with the indicator of a check box or radio button
                             // or the bevel of a push button; 0 for controls without text
    int fontHeight = 0;      // the pixel height of the font its text is drawn in; 0 without text
};

// The room a text keeps free beside it in a control this wide in the Windows edition, so that a font a
// pixel wider here and there (another version of Tahoma, other hinting) cannot cut it off or wrap it onto
// a line the control does not have. (The Linux edition draws in the one DejaVu Sans its package brings.)
inline int textMargin(int width) { return width / 20 > 2 ? width / 20 : 2; }

inline constexpr int noControl = INT_MIN;

// What a screen reader calls an accessibility role, by the number that MSAA's ROLE_SYSTEM_ values and Qt's
// QAccessible::Role share: "push button", "check box", "radio button", "editable text", "label",
// "separator", "grouping", "dialog", "client", else "role <number>".
std::string roleName(int role);

// The keys a test presses, by their meaning; each backend sends them as its keyboard delivers them, by one
// table of its own system's key codes. Alt is pressed and released alone.
enum class Key { Tab, Up, Down, Left, Right, Space, Enter, Escape, F4, F10, Alt };
enum KeyModifier : unsigned { NoModifier = 0, ShiftModifier = 1, ControlModifier = 2, AltModifier = 4 };

// The boxes a window's title bar offers; none without a title bar.
struct TitleBarView {
    bool close = false, minimise = false, maximise = false;
};

// An open modal dialog as a test sees it.
struct DialogDriver {
    Handle dialog = nullptr;

    std::string templateName() const;
    std::string caption() const;                 // the window title, UTF-8
    void click(int id);                          // a real mouse click on the centre of the control
    void type(int id, const std::string &utf8);  // focuses the edit and types the text key by key
    void paste(int id, const std::string &utf8); // puts the text on the clipboard and pastes it
    void pressEnter();                           // to the widget that has the focus
    void pressEscape();
    void pressKey(Key key, unsigned modifiers = NoModifier);   // to the widget that has the focus
    void clickCloseBox();                        // what the window manager does for the close box
    void altF4();
    bool isChecked(int id) const;                // as the user sees the control

    int focusedId() const;                       // id of the control with the keyboard focus, noControl for none
    std::vector<ControlView> controls() const;   // as the accessibility interface lists them, in template order
    std::vector<ControlView> groups() const;     // the group objects of its tree (role, name and context)
    std::string accessibleName() const;          // of the dialog window
    bool hasCaptionBar() const;
    TitleBarView titleBar() const;               // the boxes of its title bar, as the window system is told
    Rect frame() const;                          // the dialog on the screen, with its window frame
    Rect client() const;                         // its client area on the screen
    int baseUnitX() const;                       // the dialog font's base units in pixels
    int baseUnitY() const;
    bool saveImage(const std::string &pngPath) const;   // renders the dialog as the user sees it
};

using DialogAction = std::function<void(DialogDriver &)>;

// Queues an action for the next modal dialog that opens (first in, first out). The action runs once the
// dialog is shown and its focus is set; it must end the dialog (OK, Cancel) or the test fails.
void onNextDialog(DialogAction action);
// Convenience: the next dialog must be `templateName`; run action on it (a failed expectation is reported
// and the dialog is cancelled).
void expectDialog(const std::string &templateName, DialogAction action);

// A dialog that opens with no action queued is recorded as unexpected and cancelled with Esc, so a test
// never hangs. The list also holds "NAME (expected OTHER)" for a dialog that expectDialog did not expect,
// and "NAME (left open by its action)" for one whose action did not end it (then cancelled likewise).
std::vector<std::string> unexpectedDialogs();
// The template names of the dialogs opened since the last reset, in order.
std::vector<std::string> shownDialogs();
// Clears the queue, the log and the unexpected list.
void reset();
int pendingActions();

// The same for message boxes: the text and caption of each box shown since reset (UTF-8); a box is
// answered with OK at once when a test runs.
struct ShownMessageBox {
    std::string text;
    std::string caption;
    unsigned type = 0;
};
std::vector<ShownMessageBox> shownMessageBoxes();
// Shows a real message box through MessageBox (OK only, owned by owner) and closes it again: its push
// buttons as DialogDriver::controls lists a dialog's (rectangles in the box's client area).
std::vector<ControlView> messageBoxButtons(Handle owner);
// Shows a message box for real (the seam does not answer it) and closes it again. Answers whether its
// whole text stands in it as the system lays the box out, with the box on the screen; *why says what is
// cut off otherwise. On Windows every line of the box's text must also fit without the system's own
// wrapping, since the box sizes its text by a measure of its own.
bool messageBoxShowsWholeText(Handle owner, const std::string &text, const std::string &caption, unsigned type,
                              std::string *why);

// Window state as the user sees it.
bool isEnabled(Handle window);
bool isActiveWindow(Handle window);          // its window has the keyboard input
bool isVisible(Handle window);
bool isNormalState(Handle window);           // neither minimised nor maximised
Handle ownerOf(Handle window);               // the window that owns it (a dialog: its owner), nullptr for none
Rect windowFrame(Handle window);             // the outer rectangle on the screen
Rect clientArea(Handle window);              // the client area below the menu bar, on the screen
Rect availableArea(Handle window);           // the screen it is on, less task bars and panels
std::vector<std::string> menuBarTitles(Handle window);
// Where each menu bar title stands, in the menu bar's own coordinates, and the menu bar's width.
std::vector<Rect> menuBarTitleRects(Handle window);
int menuBarWidth(Handle window);                  // with their "&" markers
std::vector<std::string> menuItemTitles(Handle window, int popupIndex); // "-" for a separator

// The main window's menu as a person uses it: opens the menu bar item and clicks the item with that id.
void chooseMenuItem(Handle mainWindow, int commandId);
// Clicks the main window's close box.
void closeWindow(Handle window);
// Alt+F4 pressed on the main window itself, as the keyboard delivers it where no window manager takes it.
void altF4OnWindow(Handle window);

// ---- the program's dialog templates and the backends --------------------------------------------------------

// One dialog template of the program as the backend reads it: on Qt from the resource script, on Win32
// from the DIALOG resource compiled into the program.
struct TemplateView {
    std::string name;
    std::string caption;   // UTF-8, "" for none
    std::vector<platform::common::Control> controls;   // in template order
};
// The names of every dialog template the program carries.
std::vector<std::string> dialogTemplateNames();
// One of them; no controls for a name the program does not carry.
TemplateView dialogTemplate(const std::string &name);

// ---- the desktop editions' mouse by the clock (Qt and Win32; the page has no such seam yet) -------------

// A left click at a point of the screen, pressed at a moment of the test's own clock (milliseconds since
// startMouseClock) and released a little later, posted to the program's window there as the mouse
// delivers it. Unlike DialogDriver::click, which keeps its clicks apart in time, two of these at one
// point within the double-click time make a double click, as a person's do. On Qt the window system's
// events carry those times; on Windows the click waits for its moment. False where no window of the
// program lies there.
void startMouseClock();
bool clickAtTime(int x, int y, int at);

// Which backend runs: where the backends differ on purpose, the contract tests say so by this, in one
// place (tests/platform/backend_differences.h).
enum class Backend { Qt, Win32, Web };
Backend backend();

// Lets the backend's own event handling run for a moment (posted events, paints, ended child programs)
// without taking anything out of the program's queue.
void processEvents();

} // namespace seam
