// Inside the Win32 backend: <windows.h> with the macros that carry the layer's own names taken away,
// the conversions between the layer's UTF-8 and the system's UTF-16, and what the backend's files and
// its test seam share. Included by platform/win32/*.cpp only; nothing above platform/ sees it.
//
// What the Win32 backend builds itself: the custom-control classes the templates name ("bordlg",
// "BorBtn", "BorRadio", "BorCheck", "BorStatic", the painted frames and lines of "BorShade"), painted in
// the control library's style of platform/common/look.h (look_paint.cpp), the frames' accessible group
// objects, the dialog font added to every template, the name of a dialog without a caption, the third
// check state on any check box, GetWindowText's code page 1252 view, and the UTF-8 edge of the layer.
// The rules the Qt backend applies alike come from platform/common/.
// The arrow keys on its buttons and the first focus follow the dialog-manager rules of platform/common/.
// What it leaves to the system: the rest of the dialog manager (DialogBoxIndirectParamW with Tab, Enter,
// Esc, the radio groups' checks and the default button), window classes, the message queue, the edits,
// the main window's drawing, message boxes, the accessibility of the standard controls, starting
// programs (CreateProcessW, ShellExecuteW).
#pragma once

// The layer's declarations come first: <windows.h> defines its constants (WM_COMMAND, BM_GETCHECK, ...)
// as macros with the same values, which then stand for them in our code as well. Two of the layer's
// calls have the very parameters of the system's functions of the same name, which C++ cannot declare
// side by side: in here they are known by other names, and layer_names.cpp, which sees no <windows.h>,
// defines them under their own.
#define PostQuitMessage layerPostQuitMessage
#define GetFocus layerGetFocus
#include "platform/common/button_font.h"
#include "platform/common/control_rules.h"
#include "platform/common/dialog_manager.h"
#include "platform/common/hooks.h"
#include "platform/platform.h"
#undef PostQuitMessage
#undef GetFocus

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

// <windows.h> maps these names to their A or W functions; in this layer they are our own calls, which
// call the W functions by their real names.
#undef CreateWindow
#undef DefWindowProc
#undef DialogBox
#undef DispatchMessage
#undef GetCurrentDirectory
#undef GetMessage
#undef GetWindowText
#undef MessageBox
#undef PostMessage
#undef RegisterClass
#undef SendMessage

#include <functional>
#include <string>
#include <vector>

namespace platform {

inline HWND hwnd(Handle handle) { return reinterpret_cast<HWND>(handle); }
inline Handle handle(HWND window) { return reinterpret_cast<Handle>(window); }

// UTF-8 to UTF-16 and back; a malformed UTF-8 sequence becomes U+FFFD.
std::wstring wide(const std::string &utf8);
std::string utf8(const std::wstring &text);
std::string utf8(const wchar_t *text, int length);

// The system's message for an error code (GetLastError), in UTF-8, without the trailing line break.
std::string systemMessage(DWORD error);

// The command line that starts program with these arguments: CommandLineToArgvW and the C run time's
// parser read it back as exactly the program and the arguments, whatever characters they hold.
std::wstring commandLine(const std::wstring &program, const std::vector<std::wstring> &arguments);

// Starts program with that command line through CreateProcessW (a path as it stands, a bare name looked
// up as the system does) and does not wait for it; false with the reason in *reason.
bool startProgram(const std::wstring &program, const std::vector<std::wstring> &arguments, std::string *reason);

// The Windows directory, where the system's editor lies (the test seam's folder when it set one).
std::wstring windowsDirectory();

// The module whose resources the program uses: the program file itself.
HINSTANCE instance();

// Registers the custom-control classes of the templates ("bordlg", "BorBtn", "BorRadio", "BorCheck",
// "BorStatic", "BorShade") and the common controls, once; false when one of them cannot be registered.
bool registerControlClasses(std::string *reason = nullptr);

// text with its height set to size pixels (its sign kept) and its width left to the face.
LOGFONTW withTextSize(LOGFONTW text, int size);

// The text size of a push button's label on face when the controls' text font is text and one horizontal
// dialog unit is unit pixels: text's own size where the label fits with the bevel and one unit free on
// each side, else the largest smaller one at which it does (common::pushButtonTextSize with that face).
int buttonLabelSize(HDC dc, const LOGFONTW &text, const common::ButtonFace &face, int unit);

// MessageBoxW, with each of the box's buttons labelled in the dialogs' text font where it has room.
void showMessageBox(HWND owner, const std::wstring &text, const std::wstring &caption, UINT type);

// Gives each push button of the dialog (among children, its child windows) the dialog's text font where
// its label has room at it, and a smaller font of its own (buttonLabelSize) where it has not. Called when
// the dialog's controls and font are set, before WM_INITDIALOG reaches the program, and again when the
// font changes.
void fitPushButtonLabels(HWND dialog, const std::vector<HWND> &children);

// The font every dialog gets in place of the system font. The templates were laid out for the classic
// bold system font, whose texts are about a quarter narrower than its dialog units; so the dialog units
// come from Tahoma at dialogLayoutPoints and the controls draw their texts in Tahoma at dialogTextPoints,
// which gives every text of the script its room with a margin, as on the classic system.
inline constexpr const wchar_t *dialogFontName = L"Tahoma";
inline constexpr WORD dialogLayoutPoints = 12;
inline constexpr WORD dialogTextPoints = 9;

// A message box's text broken into lines, as the box's font at the owner's resolution measures them, no
// wider than messageTextUnits dialog units of that font: the narrowest room a system's message box gives
// its text (Wine's, 176 units, less a few to spare), so that no box wraps a line itself and, measuring
// a line a pixel short, cuts off its last word.
inline constexpr int messageTextUnits = 168;
std::string messageInLines(const std::string &text, HWND owner);

// ---- the control library's style (look_paint.cpp) ------------------------------------------------------------

// Paints one of the templates' controls (a text, a check box, a radio button, a push button, a frame or
// a line) into dc in the control library's style, its client area at the device context's origin. Texts
// are drawn without clipping, so that a picture of the control taken on a larger bitmap shows a text
// that runs past its box.
void paintLook(HWND control, HDC dc);

// The brush of the dialogs' face (common::look::face), kept for the program's life.
HBRUSH faceBrush();

// A bitmap of width × height for dc, 32 bits a pixel (0x00RRGGBB) with its top row first, its pixels at
// *bits; null when the system cannot make one.
HBITMAP topDownBitmap(HDC dc, int width, int height, void **bits);

// A static text's lines as it draws them: broken between words within its width, as the control's font
// (selected into dc) measures them.
std::vector<std::wstring> staticTextLines(HWND control, HDC dc);

// Where a check box or radio button draws its mark, its text and its focus mark, in its client area, with
// its font selected into dc.
struct MarkLayout {
    RECT mark{};
    RECT text{};
    RECT focus{};
};
MarkLayout markLayout(HWND control, HDC dc);

// Where a push button draws its picture (empty where it has none, or no room for one), its text and its
// focus mark, with its font selected into dc.
struct ButtonLayout {
    RECT picture{};
    RECT text{};
    RECT focus{};
};
ButtonLayout buttonLayout(HWND control, HDC dc, bool pressed);

// A frame's heading for a screen reader: the text heading the outermost group the frame holds, as
// common::controlGroups finds the groups of its dialog's template; "" when it holds none.
std::wstring frameHeading(HWND frame);

// The answer to a frame's WM_GETOBJECT: for its client area an accessible object of the grouping role
// named by frameHeading (frame_accessible.cpp); 0, the system's own answer, otherwise.
LRESULT frameObject(HWND frame, WPARAM wParam, LPARAM lParam);

// The kind of a control window by its class and style, by the rule every backend shares.
common::ControlKind kindOf(HWND control);

// A window's text as UTF-16.
std::wstring windowText(HWND window);

// ---- the templates compiled into the program ---------------------------------------------------------------

// What a DIALOG resource holds: its style, its caption and its controls in template order (in dialog
// units, texts in UTF-8, a class given by its number under the standard name: "Button", "Edit", ...).
struct DialogResource {
    std::uint32_t style = 0;
    std::string caption;
    std::vector<common::Control> controls;
};

// Reads a DIALOG resource; false when it is broken or of another format.
bool readDialogResource(const void *resource, DWORD size, DialogResource *dialog);

// The DIALOG resource of that name in the program file; nullptr and 0 when there is none.
const void *findDialogResource(const std::string &name, DWORD *size);

// ---- running dialogs --------------------------------------------------------------------------------------

// What DialogBox keeps for one running dialog (the dialog's DWLP_USER points here).
struct RunningDialog {
    std::string templateName;
    DialogResource resource;
    DialogProc procedure = nullptr;
    HWND window = nullptr;
    bool ended = false;
    int result = 0;
    HFONT textFont = nullptr;   // the controls' font, the dialog's own; deleted when the dialog has ended
    unsigned long long pressesBeforeShow = 0;   // the mouse presses of the thread before it was shown
    bool droppingSeries = false;                // the running click series began before it was shown
};

// The running dialog of a window (the dialog itself), nullptr for any other window.
RunningDialog *runningDialog(HWND window);

// A window's child windows in their order (a dialog's controls in template order). Under Wine each step
// from one to the next is a round trip to the window server: a caller that goes over them several times
// asks once and keeps the list.
std::vector<HWND> childWindows(HWND dialog);

// A dialog's controls as the dialog manager's rules read them (platform/common/dialog_manager.h), in
// template order (the order of its child windows), and in *windows the window of each; or those of the
// windows already listed.
std::vector<common::DialogItem> dialogItems(HWND dialog, std::vector<HWND> *windows);
std::vector<common::DialogItem> dialogItems(const std::vector<HWND> &windows);

// An arrow key pressed on a button of a running dialog, moved by the shared rules: within the button's
// group, only to what can show the focus, an automatic radio button reached chosen. The system's dialog
// manager does not keep to this everywhere (Wine's joins a template's first group to its last and stops
// on texts and frames), so the program's buttons take the arrow keys before it (WM_GETDLGCODE). False
// when the key is no arrow or the button's parent is no running dialog: the system's handling stands.
bool arrowKey(HWND button, WPARAM key);

// Runs the dialog template DIALOG resource of that name, as DialogBox does.
int runDialog(const std::string &templateName, HWND owner, DialogProc procedure);

// The folder windowsDirectory answers in place of the system's, "" for the system's own (set by the test
// seam only).
std::string &windowsDirectoryInPlace();

} // namespace platform
