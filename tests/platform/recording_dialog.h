// The dialog procedure and the fixture that the platform tests share: the procedure records what the
// dialog hears and ends it on OK and Cancel; the fixture starts each test with an empty seam and fails
// it when a dialog opened unexpected or a queued action was left over.
#pragma once

#include "platform/platform.h"
#include "platform/test_seam.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace recording {

inline std::vector<unsigned> messages;     // WM_INITDIALOG and the commands, in order
inline std::vector<int> commands;          // the commands a click or a key gave, in order
inline std::function<void(Handle)> onOk;   // runs while the dialog is still open, when OK arrives
inline bool ended = false;                 // OK or Cancel has ended the dialog

// Records the commands with notification code 0 (the focus notes that edits send on Windows are no
// commands of the user) and ends the dialog with the id of OK and Cancel.
inline bool dialogProc(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_INITDIALOG) {
        messages.push_back(message);
        return true;
    }
    if (message != WM_COMMAND || (wParam >> 16) != 0)
        return false;
    messages.push_back(message);
    const int id = LOWORD(wParam);
    commands.push_back(id);
    if (id == IDOK && onOk)
        onOk(dialog);
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, id);
        ended = true;
    }
    return true;
}

// Ends the dialog on OK and Cancel (Esc, Enter, the close box), and records nothing.
inline bool endOnOkOrCancel(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)) {
        EndDialog(dialog, 0);
        return true;
    }
    return message == WM_INITDIALOG;
}

// A main window's procedure that ends the message loop when the window is gone.
inline LResult quitOnDestroy(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        seam::reset();
        messages.clear();
        commands.clear();
        onOk = nullptr;
        ended = false;
    }
    void TearDown() override
    {
        EXPECT_TRUE(seam::unexpectedDialogs().empty())
            << "unexpected: " << (seam::unexpectedDialogs().empty() ? "" : seam::unexpectedDialogs()[0]);
        EXPECT_EQ(seam::pendingActions(), 0);
        onOk = nullptr;
        seam::reset();
    }

    // Runs the template with the action queued for it and answers DialogBox's result.
    int run(const char *templateName, seam::DialogAction action, Handle owner = nullptr)
    {
        seam::expectDialog(templateName, std::move(action));
        return DialogBox(templateName, owner, dialogProc);
    }
};

} // namespace recording
