// The terminal on the Win32 backend: the program has windows and no console, so nothing is printed and
// the caller is told so (the shell then ignores --help and --version and starts as usual).
#include "platform/platform.h"

#include <gtest/gtest.h>

TEST(Win32Terminal, AnswersThatTheProgramHasNoConsole)
{
    EXPECT_EQ(WriteToTerminal("Varnholt\n"), TerminalWrite::NoTerminal);
    EXPECT_EQ(WriteToTerminal(""), TerminalWrite::NoTerminal);
}
