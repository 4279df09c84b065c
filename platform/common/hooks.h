// The hooks through which the test seam watches what a backend shows and takes, the same for every
// backend: set by the test seam, and dialogShown by the Windows dialog bench (bench/windows/), which
// ends each dialog once it is shown; the program never sets one. Each is called where it is set.
#pragma once

#include "platform/platform.h"

#include <functional>
#include <string>

namespace platform {

struct Hooks {
    // Called once a modal dialog is shown and its focus set, inside its own message loop.
    std::function<void(Handle dialog)> dialogShown;
    // Called in place of showing a message box; answers true when it answered the box itself.
    std::function<bool(const std::string &text, const std::string &caption, unsigned type)> messageBox;
    // Offered every SendMessage first; answers true (and the result in *result) when it took the message.
    std::function<bool(Handle window, unsigned message, WParam wParam, LParam lParam, LResult *result)> sendMessage;
    // Called when GetMessage takes the quit message out of the queue, with the exit code it carries, in
    // place of what a backend does at the program's end (the page then shows that the program has ended;
    // the test runner's page goes on with the next test).
    std::function<void(int exitCode)> quitTaken;
};
Hooks &hooks();

} // namespace platform
