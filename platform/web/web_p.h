// Inside the browser backend: the window objects behind the handles and the queue of what the user did on
// the page. Included by platform/web/*.cpp and the test seam only.
//
// What the browser backend builds itself: the windows, dialogs and controls as elements of the page
// (page.js), placed in dialog units of the page's own font, with their roles and names for screen
// readers; the dialog manager's keys through platform/common's rules; the message queue; the menu; the
// data sheet's editor window and its download; the page shown once the program has ended.
// What it leaves to the browser: drawing, text input in the edits, the focus, the accessibility tree,
// the download and the new tab of the help.
#pragma once

#include "platform/common/control_rules.h"
#include "platform/common/hooks.h"
#include "platform/platform.h"
#include "platform/test_seam.h"
#include "resources/program_resources.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    int baseX = 0, baseY = 0;

    // A control.
    Handle dialog = nullptr;
    const ControlTemplate *control = nullptr;
    platform::common::ControlKind kind = platform::common::ControlKind::Other;
    std::uint32_t style = 0;   // as the control has it now (BM_SETCHECK may change it)
    int check = 0;
};

namespace platform::web {

// What page.js reports, in its numbers.
enum EventType { Click = 1, KeyPress = 2, MenuCommand = 3, Close = 4 };
enum PageKey { KeyTab = 1, KeyUp, KeyDown, KeyLeft, KeyRight, KeyEnter, KeyEscape, KeyF4 };
enum PageModifier { PageShift = 1, PageControl = 2, PageAlt = 4 };

struct PageEvent {
    int type = 0;
    Handle window = nullptr;
    int a = 0, b = 0;
};

// The next event of the page: waits for one (the C++ stack is suspended meanwhile) or, with wait false,
// answers false at once when there is none.
bool nextEvent(PageEvent &event, bool wait);

// Handles one event of the page: a dialog's own, or the main window's (menu commands and the close box
// become messages in the queue). Events for windows that are gone or disabled are dropped.
void handleEvent(const PageEvent &event);

// The dialog a handle belongs to (the dialog itself or one of its controls), nullptr for others.
WindowObject *dialogOf(Handle handle);

// Calls a main window's procedure; 0 for a window that is gone.
LResult callWindow(Handle window, unsigned message, WParam wParam, LParam lParam);

// A main window that is still there.
bool isMainWindow(Handle window);

// Ends every window and shows that the program has ended.
void showEnded();

// Fills the program's folder with the sheets the site's storage keeps (once; system.cpp).
void fillSiteFolder();

// Whether the program runs under the test seam (which answers message boxes and watches the dialogs).
bool underTest();

} // namespace platform::web
