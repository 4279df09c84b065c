// The terminal on the Qt backend: the text reaches standard output byte for byte, and a standard output
// that takes nothing is answered with false.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Standard output pointed at fd while the test runs, and put back afterwards.
struct RedirectedOutput {
    explicit RedirectedOutput(int fd)
    {
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        dup2(fd, STDOUT_FILENO);
    }
    ~RedirectedOutput()
    {
        std::fflush(stdout);
        std::clearerr(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    int saved = -1;
};

std::string contentsOf(int fd)
{
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

TEST(QtTerminal, WritesTheTextWholeToStandardOutputOrAnswersFalse)
{
    char name[] = "/tmp/varnholt-terminal-XXXXXX";
    const int file = mkstemp(name);
    ASSERT_GE(file, 0);
    unlink(name);
    const std::string text = "Aufruf: varnholt\n\n  äöüß „…“\n";
    {
        RedirectedOutput redirected(file);
        EXPECT_TRUE(WriteToTerminal(text));
    }
    EXPECT_EQ(contentsOf(file), text) << "written as it stands and flushed before the call returns";
    close(file);

    // A standard output open only for reading takes nothing.
    const int readOnly = open("/dev/null", O_RDONLY);
    ASSERT_GE(readOnly, 0);
    {
        RedirectedOutput redirected(readOnly);
        EXPECT_FALSE(WriteToTerminal(text));
    }
    close(readOnly);
}

} // namespace
