// Shows one of the program's dialogs, by its template name, on the screen until it is closed, for a
// screen reader's interface to read (dialogs_test.py). Without the test seam, which would answer it.
#include "platform/platform.h"

namespace {

bool openUntilClosed(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_INITDIALOG)
        return true;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
        return EndDialog(dialog, LOWORD(wParam));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    return DialogBox(argv[1], nullptr, openUntilClosed) < 0 ? 1 : 0;
}
