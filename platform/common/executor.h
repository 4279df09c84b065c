// The executor of the layer's calls for a backend that draws its own windows (the page, and any later
// one): the window objects behind the handles, the class registry and the posted-message queue, DialogBox
// from the template to EndDialog, what a click and a key do by the classic dialog manager's rules,
// GetDlgItem, SendMessage, GetWindowText and the message loop. It defines the calls of platform.h; the
// backend defines only drawingSurface(), the narrow surface below, and what touches its own windows
// beyond it. Plain C++: no system's headers.
//
// Planning a further backend (a Cocoa one, say): implement DialogSurface over the system's views, define
// drawingSurface() to answer it, link varnholt_platform_executor, and add the system calls of platform.h
// that are no windows (files, openers, the terminal). The page's surface is a fair measure of the size:
// platform/web/web_p.h, dialog.cpp and window.cpp, about 380 lines, 90 of them the calls into the page.
//
// What the surface promises:
// - Handles are the executor's WindowObject pointers; the surface keys its own views by them and never
//   frees them. Coordinates are pixels of the surface's screen; a dialog's controls are placed within its
//   client area, which starts at the dialog's (x, y).
// - Nothing the surface does calls back into the executor: events are queued by the surface and taken by
//   nextEvent, in the order the user made them. nextEvent(wait) is the one call that may wait (the C++
//   stack suspended on the page), besides fontReady and messageBox.
// - focus and showCheck only show: the executor keeps the check state, and the dialog manager's rules
//   decide where the focus goes. focused() answers the view that has the keyboard focus now.
// - remove(dialog) removes the dialog's view with the views of its controls and groups.
#pragma once

#include "platform/common/control_rules.h"
#include "platform/common/dialog_units.h"
#include "platform/common/screen_fit.h"
#include "platform/common/title_bar.h"
#include "platform/platform.h"
#include "rcscript/resource_script.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A window of the executor: a main window, a dialog or a control of a dialog.
struct WindowObject {
    enum class Type { Main, Dialog, Control };
    Type type = Type::Control;
    bool enabled = true;
    bool visible = false;

    // A main window.
    WindowProc windowProc = nullptr;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;

    // A dialog.
    const DialogTemplate *dialogTemplate = nullptr;
    DialogProc dialogProc = nullptr;
    Handle owner = nullptr;
    std::vector<Handle> controls;   // template order
    bool ended = false;
    int result = 0;
    int baseX = 0, baseY = 0;       // the base units of the font it is drawn in

    // A control.
    Handle dialog = nullptr;
    const ControlTemplate *control = nullptr;
    platform::common::ControlKind kind = platform::common::ControlKind::Other;
    std::uint32_t style = 0;   // as the control has it now (BM_SETCHECK may change it)
    int check = 0;
};

namespace platform::common {

// A key the dialog manager acts on, as the surface reports it.
enum class SurfaceKey { Tab, ShiftTab, Up, Down, Left, Right, Enter, Escape, AltF4 };

// What the user did, as the surface reports it.
struct SurfaceEvent {
    enum class Kind { Click, Key, MenuCommand, Close };
    Kind kind = Kind::Click;
    Handle window = nullptr;        // the control clicked, the control or dialog with the focus for a
                                    // key, the main window for a menu command, the window to close
    SurfaceKey key = SurfaceKey::Escape;   // Kind::Key
    int command = 0;                // Kind::MenuCommand: the menu item's id
};

// How a control shows, for DialogSurface::createControl.
struct ControlLook {
    ControlKind kind = ControlKind::Other;
    int id = 0;
    std::string text;               // UTF-8 with its access-key markers; a standard face's text for BorBtn OK
    PixelRect place;                // within the dialog's client area
    bool defaultButton = false;
    bool centred = false;           // a static text centred or right-aligned in its rectangle
    bool rightAligned = false;
    bool disabled = false;
    int labelSize = 0;              // a push button's label's text size in pixels
    bool picture = false;           // a push button shows its standard picture beside the label
    std::string name;               // what a screen reader names it: the text without access keys, an
                                    // edit's label's, "" for frames and lines
};

class DialogSurface {
public:
    virtual ~DialogSurface() = default;

    // ---- measuring
    // Waits until the dialog font can be measured (once; later calls return at once).
    virtual void fontReady() = 0;
    // The base units of the dialog font at that pixel size.
    virtual BaseUnits baseUnits(int fontSize) = 0;
    // The width in pixels of a push button's label drawn at that size.
    virtual int labelWidth(int fontSize, std::string_view label) = 0;
    // The pixels a push button's bevel takes on each side.
    virtual int buttonBevel() = 0;
    // The pixels a check box's or radio button's mark and the gap after it take left of its text, drawn
    // at that size.
    virtual int markRoom(int fontSize) = 0;
    // The area windows are kept on.
    virtual ScreenRect screenArea() = 0;
    // What a created dialog's frame and title bar add to its client area's width and height.
    virtual ScreenSize frameExtras(Handle dialog) = 0;

    // ---- creating and placing
    // A dialog, not yet placed, over owner (nullptr for none), with its title bar and the caption it shows;
    // templateName for the surface's own bookkeeping.
    virtual void createDialog(Handle dialog, Handle owner, const std::string &caption, TitleBar bar,
                              const std::string &templateName) = 0;
    // The dialog's client area placed at these pixels, its texts drawn at fontSize.
    virtual void placeDialog(Handle dialog, PixelRect client, int fontSize) = 0;
    virtual void createControl(Handle dialog, Handle control, const ControlLook &look) = 0;
    // The static text that labels an edit.
    virtual void labelEdit(Handle edit, Handle label) = 0;
    // A group a screen reader speaks its members in, named by its heading; parent is the index of the group
    // it lies in, -1 for none.
    virtual void createGroup(Handle dialog, int index, int parent, const std::string &name,
                             const std::vector<Handle> &members) = 0;
    // Every view of the dialog is created (its controls, groups and their labels' sizes), before it takes
    // the focus: a surface that lays a dialog out as a whole, from its groups, does so here.
    virtual void dialogBuilt(Handle dialog) { (void)dialog; }
    // A main window with its title, menu bar (the menu resource's name, "" for none) and client area;
    // hidden until showWindow.
    virtual void createMainWindow(Handle window, const std::string &title, ScreenRect place,
                                  const std::string &menuName) = 0;
    virtual void showWindow(Handle window, bool shown) = 0;

    // ---- running
    virtual void showCheck(Handle control, int state) = 0;
    virtual void focus(Handle control) = 0;
    virtual Handle focused() = 0;
    // What the user has typed into an edit, UTF-8.
    virtual std::string editText(Handle edit) = 0;
    // Removes the window's view (a dialog's with its controls').
    virtual void remove(Handle window) = 0;
    // The next event: waits for one or, with wait false, answers false at once when there is none.
    virtual bool nextEvent(SurfaceEvent &event, bool wait) = 0;
    // Shows a modal message box with one OK button whose label is drawn at buttonTextSize, and returns
    // once it is answered.
    virtual void messageBox(const std::string &text, const std::string &caption, unsigned type,
                            int buttonTextSize) = 0;

    // ---- the program's life
    // Whether the menu resource of that name can be shown (RegisterClass refuses a class whose cannot).
    virtual bool carriesMenu(const std::string &menuName) = 0;
    // Called each time the message loop is about to wait for the user.
    virtual void beforeWaiting() = 0;
    // The program's message loop has taken the quit message: every window is gone.
    virtual void programEnded() = 0;
};

// The backend's surface (defined by the backend).
DialogSurface &drawingSurface();

// The running dialog a handle belongs to (the dialog itself or one of its controls), nullptr for others.
WindowObject *dialogOf(Handle handle);

// A main window that is still there.
bool isMainWindow(Handle window);

// Hands every event the surface has queued to the windows, without waiting, as the message loop would.
void deliverEvents();

// The dialog font's standard pixel size: dialogs are drawn at it where they fit the screen, message
// boxes always.
inline constexpr int standardFontSize = 14;

} // namespace platform::common
