// The application shell: start-up, the main window procedure and its menu commands, the exit and About
// dialogs, help, and starting the text editor on the data sheet.
#pragma once

#include "platform/platform.h"

#include <string>
#include <string_view>
#include <vector>

// The program's title, also the name of its window class.
extern const char *const programTitle;     // "Varnholt - Drevmark V1.02"
// The help document's file name; it lies beside the program.
extern const char *const helpFileName;     // "KORVEX.html"
// The project's version, as the package and --version give it.
extern const char *const programVersion;   // "1.0.2"

// The main window, stored right after it is created; the owner of every dialog and of the help viewer.
extern Handle mainWindowHandle;

// ---- start-up ---------------------------------------------------------------------------------------------

// Registers the main window's class (white background, redrawn on resize, the menu "Menu"). On failure
// returns false with the platform's reason in *reason.
bool registerMainWindowClass(WindowProc windowProcedure, const char *className, const char *menuName,
                             std::string *reason = nullptr);

// Creates a window of the class named like title, shows it in the normal state and paints it at once.
Handle createMainWindow(const char *title, std::uint32_t style, int x, int y, int width, int height,
                        Handle parent);

// Fetches, translates and dispatches messages until the quit message arrives.
void runMessageLoop();

// Start-up steps 1 and 2: registers the class, creates and shows the main window and stores its handle.
// A failed registration is reported ("Can not Register Class" and the reason on standard error, and in a
// message box where one can be shown) and gives false; so does a window that cannot be created.
bool startShell();

// What the program prints for its arguments (those after its own name) instead of opening its window: the
// German usage for "--help", "Varnholt <version>" for "--version", the first of the two deciding; "" when
// neither is there. main prints it with WriteToTerminal and ends with 0, or with 1 and no window where
// it cannot be printed (standard output closed or full); where there is no terminal at all (the Windows
// program has no console), the arguments are ignored like all others and the program starts.
std::string commandLineAnswer(const std::vector<std::string> &arguments);

// ---- the main window and its commands --------------------------------------------------------------------

LResult mainWindowProc(Handle window, unsigned message, WParam wParam, LParam lParam);

// One new design of class 1 to 9: seed, wizard, data sheet, editor. A data sheet that cannot be written
// is reported in a message box and starts no editor; the program goes on.
void newWeapon(int weaponClass, Handle window);

// Opens the data sheet of the current directory in the system's text editor and does not wait for it.
// A missing sheet, or an editor that cannot be started or fails to open it, is reported in a message box
// owned by the main window that names the sheet, so that it can be opened by hand.
void openReportViewer();

// "&Ende": asks with the exit dialog and posts the quit message when the user confirms.
void exitWithConfirmation(Handle window);

// "Ü&ber": the About box.
void showAbout(Handle window);

// "&Hilfe": opens the help document's first topic in the system's viewer; a missing document, or a viewer
// that cannot be started or fails to open it, is reported in a message box that names the document.
void showHelp(Handle window);

bool ExitConfirmDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
bool AboutDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam);
