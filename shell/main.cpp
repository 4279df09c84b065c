// The program's entry: register the main window's class, create and show the main window, run the
// message loop until the quit message, and end with exit code 0. No arguments or settings are read.
#include "shell/shell.h"

int main()
{
    if (!startShell())
        return 1;
    runMessageLoop();
    return 0;
}
