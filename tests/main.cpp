// The test runner's entry: headless Qt for every widget the tests create.
#include "support/support.h"

#include <gtest/gtest.h>

// The font configuration that the font library loads once and keeps for the life of the process is no
// leak of ours. Kept narrow on purpose: our code runs inside Qt's event loop, so a suppression by a Qt
// library would hide our own leaks too.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

int main(int argc, char **argv)
{
    if (!testsupport::hasEnvironment("QT_QPA_PLATFORM"))
        testsupport::setEnvironment("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
