// Inside the browser backend: the page's drawing surface, over which platform/common's executor runs the
// windows, dialogs and the message loop, and the numbers the page reports its events in. Included by
// platform/web/*.cpp and the test seam only.
//
// What the browser backend builds itself: the windows, dialogs and controls as elements of the page (its
// script in page/), placed in the pixels the executor gives, with their roles and names for screen
// readers; the menu; the data sheet's editor window and its download; the page shown once the program
// has ended.
// What it leaves to platform/common: the window objects, the dialog manager's rules and keys, the message
// queue and the class registry. What it leaves to the browser: drawing, text input in the edits, the
// focus, the accessibility tree, the download and the new tab of the help.
#pragma once

#include "platform/common/executor.h"
#include "platform/platform.h"
#include "platform/web/page_protocol.h"
#include "resources/program_resources.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// The page as the executor draws on it: the dialog side in dialog.cpp, the main windows, the events and
// the program's end in window.cpp.
class PageSurface final : public common::DialogSurface {
public:
    void fontReady() override;
    common::BaseUnits baseUnits(int fontSize) override;
    int labelWidth(int fontSize, std::string_view label) override;
    int buttonBevel() override;
    int markRoom(int fontSize) override;
    ScreenRect screenArea() override;
    ScreenSize frameExtras(Handle dialog) override;

    void createDialog(Handle dialog, Handle owner, const std::string &caption, common::TitleBar bar,
                      const std::string &templateName) override;
    void placeDialog(Handle dialog, common::PixelRect client, int fontSize) override;
    void createControl(Handle dialog, Handle control, const common::ControlLook &look) override;
    void labelEdit(Handle edit, Handle label) override;
    void createGroup(Handle dialog, int index, int parent, const std::string &name,
                     const std::vector<Handle> &members) override;
    void dialogBuilt(Handle dialog) override;
    void createMainWindow(Handle window, const std::string &title, ScreenRect place,
                          const std::string &menuName) override;
    void showWindow(Handle window, bool shown) override;

    void showCheck(Handle control, int state) override;
    void focus(Handle control) override;
    Handle focused() override;
    std::string editText(Handle edit) override;
    void remove(Handle window) override;
    bool nextEvent(common::SurfaceEvent &event, bool wait) override;
    void messageBox(const std::string &text, const std::string &caption, unsigned type, int buttonTextSize) override;

    bool carriesMenu(const std::string &menuName) override;
    void beforeWaiting() override;
    void programEnded() override;
};


} // namespace platform::web
