// The main window: its class, its creation at start-up, the message loop, and the window procedure that
// turns the menu commands into work through one command table.
#include "shell/shell.h"

#include "core/edition_mark.h"
#include "core/weapon_classes.h"
#include "resources/resource_ids.h"

#include <cstdio>

const char *const programTitle = "Varnholt - Drevmark " VARNHOLT_EDITION_MARK;

Handle mainWindowHandle = nullptr;

// ---- start-up -------------------------------------------------------------------------------------------

bool registerMainWindowClass(WindowProc windowProcedure, const char *className, const char *menuName,
                             std::string *reason)
{
    WndClass windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.windowProc = windowProcedure;
    windowClass.className = className;
    windowClass.menuName = menuName;
    return RegisterClass(windowClass, reason);
}

Handle createMainWindow(const char *title, std::uint32_t style, int x, int y, int width, int height,
                        Handle parent)
{
    Handle window = CreateWindow(title, title, style, x, y, width, height, parent);
    if (!window)
        return nullptr;
    ShowWindow(window, SW_SHOWNORMAL);   // the show mode the program was started with is not used
    UpdateWindow(window);
    return window;
}

void runMessageLoop()
{
    Msg message;
    while (GetMessage(&message)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
}

bool startShell()
{
    std::string reason;
    if (!registerMainWindowClass(mainWindowProc, programTitle, "Menu", &reason)) {
        // Standard error always gets it: with no display at all it is the only place the user sees.
        std::fprintf(stderr, "Can not Register Class: %s\n", reason.empty() ? "unknown reason" : reason.c_str());
        std::fflush(stderr);
        MessageBox(GetFocus(), "Can not Register Class", "Error ", MB_OK);
        return false;
    }
    mainWindowHandle = createMainWindow(programTitle, WS_OVERLAPPEDWINDOW, 100, 100, 550, 450, nullptr);
    if (!mainWindowHandle) {
        std::fprintf(stderr, "Das Hauptfenster konnte nicht angelegt werden.\n");
        return false;
    }
    return true;
}

// ---- the window procedure ---------------------------------------------------------------------------------

namespace {

struct CommandEntry {
    int id;
    void (*run)(Handle window);
};

void showLastCommand(Handle) { openReportViewer(); }

// The menu's commands besides the new designs, whose commands the class table names.
constexpr CommandEntry commandTable[] = {
    {IDM_EXIT, exitWithConfirmation},
    {IDM_ABOUT, showAbout},
    {IDM_SHOW_LAST, showLastCommand},
    {IDM_HELP, showHelp},
};

} // namespace

LResult mainWindowProc(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (const int weaponClass = weaponClassOfCommand(id)) {
            newWeapon(weaponClass, window);
            return 0;
        }
        for (const CommandEntry &entry : commandTable) {
            if (id == entry.id) {
                entry.run(window);
                return 0;
            }
        }
        break;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
