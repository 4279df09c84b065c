// The exit question ENDE: OK confirms the end of the program, Cancel, Esc and the close box do not.
#include "shell/shell.h"

#include "core/weapon_design.h"

bool ExitConfirmDialog(Handle dialog, unsigned message, WParam wParam, LParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return true;   // the focus goes to OK, the first control with a tab stop
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(dialog, 0);
            exitConfirmed = 1;
            return true;
        case IDCANCEL:
            EndDialog(dialog, 0);
            exitConfirmed = 0;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}
