// The test runner's entry in the browser: runs the suite inside the page and hands its result to the
// runner that opened the page (window.vhTestsDone), since a page's program has no exit code of its own.
#include <emscripten.h>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    EM_ASM({ window.vhTestsDone($0); }, result);
    return result;
}
