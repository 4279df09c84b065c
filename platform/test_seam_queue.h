// The test seam's bookkeeping that every backend shares: the queue of actions for the next dialogs, the
// log of the dialogs and message boxes shown, and what happens once a dialog is shown. Each backend
// supplies what touches its own windows. Linked into the test runner only.
#pragma once

#include "platform/test_seam.h"

#include <functional>
#include <string>

namespace seam::queue {

// A modal dialog the backend has just shown, as the bookkeeping acts on it.
struct ShownDialog {
    Handle handle = nullptr;
    std::string templateName;
    std::function<void()> activate;     // brings it to the front with the keyboard input
    std::function<bool()> ended;        // its procedure has ended it
    std::function<void()> endByForce;   // ends it with -1 whatever its procedure does
};

// Logs the dialog and runs the next queued action on it; a dialog with no action, with another name than
// the action expects, or left open by its action is recorded as unexpected and cancelled.
void dialogShown(const ShownDialog &dialog);

// Logs a message box and answers it (true: the box is answered, the program does not show it).
bool messageBoxShown(const std::string &text, const std::string &caption, unsigned type);

// Keeps the exit code of the quit message GetMessage took, for QuitExitCode.
void quitTaken(int exitCode);

// Hands the bookkeeping to the backends' hooks (platform/common/hooks.h), where a test has not set its
// own: `shown` passes the backend's dialog on to dialogShown, `setCheck` does the backend's part of
// BM_SETCHECK.
void installHooks(const std::function<void(Handle dialog)> &shown,
                  const std::function<bool(Handle, unsigned, WParam, LParam, LResult *)> &setCheck);

// Each backend: installHooks with its own two.
void install();

} // namespace seam::queue
