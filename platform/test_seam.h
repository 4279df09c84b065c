// The test seam: lets a test act on the next modal dialog the program opens, the way a person does
// (real clicks, typed text, Enter, Esc, the close box), headless. Linked into the test runner only.
#pragma once

#include "platform.h"

#include <functional>
#include <string>
#include <vector>

namespace seam {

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
    void pressKey(int qtKey, int qtModifiers = 0);
    void clickCloseBox();                        // what the window manager does for the close box
    void altF4();
    bool isChecked(int id) const;                // as the user sees the control
};

using DialogAction = std::function<void(DialogDriver &)>;

// Queues an action for the next modal dialog that opens (first in, first out). The action runs once the
// dialog is shown and its focus is set; it must end the dialog (OK, Cancel) or the test fails.
void onNextDialog(DialogAction action);
// Convenience: the next dialog must be `templateName`; run action on it (a failed expectation is reported
// and the dialog is cancelled).
void expectDialog(const std::string &templateName, DialogAction action);

// A dialog that opens with no action queued is recorded as unexpected and cancelled with Esc, so a test
// never hangs.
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

// The main window's menu as a person uses it: opens the menu bar item and clicks the item with that id.
void chooseMenuItem(Handle mainWindow, int commandId);
// Clicks the main window's close box.
void closeWindow(Handle window);

// Pumps the Qt event loop for a moment (posted events, paints).
void processEvents();

} // namespace seam
