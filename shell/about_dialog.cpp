// The About box ABOUT: the program's title and credits; OK (or Esc) closes it.
#include "shell/shell.h"

bool AboutDialog(Handle dialog, unsigned message, WParam wParam, LParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return true;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
        case IDCANCEL:
            EndDialog(dialog, 0);
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
}
