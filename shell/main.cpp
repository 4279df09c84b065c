// The program's entry: answer --help or --version on the terminal where there is one, and fail without a
// window where that answer cannot be printed; otherwise register the main window's class, create and
// show the main window, run the message loop until the quit message, and end with exit code 0. No other
// arguments or settings are read.
#include "shell/shell.h"

int main(int argc, char **argv)
{
    const std::string answer = commandLineAnswer(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (!answer.empty()) {
        const TerminalWrite written = WriteToTerminal(answer);
        if (written == TerminalWrite::Written)
            return 0;
        if (written == TerminalWrite::Failed)
            return 1;
    }
    if (!startShell())
        return 1;
    runMessageLoop();
    return 0;
}
