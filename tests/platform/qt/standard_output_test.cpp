// The terminal on the Qt backend: the text reaches standard output byte for byte; a standard output that
// is closed, open only for reading, full, or whose earlier buffered text cannot be flushed, is answered
// with Failed and said in German on standard error.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <stdio_ext.h>
#include <string>
#include <unistd.h>

namespace {

// One standard descriptor pointed at fd (or closed, for fd -1) while the test runs, and put back.
struct Redirected {
    Redirected(int standard, int fd) : standard(standard)
    {
        std::fflush(stdout);
        saved = dup(standard);
        if (fd < 0)
            close(standard);
        else
            dup2(fd, standard);
    }
    ~Redirected()
    {
        std::fflush(stdout);
        std::clearerr(stdout);
        dup2(saved, standard);
        close(saved);
    }
    int standard;
    int saved = -1;
};

// A file of the test's own, already unlinked.
int scratchFile()
{
    char name[] = "/tmp/varnholt-terminal-XXXXXX";
    const int file = mkstemp(name);
    unlink(name);
    return file;
}

std::string contentsOf(int fd)
{
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buffer[256];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

const std::string text = "Aufruf: varnholt\n\n  äöüß „…“\n";

TEST(QtTerminal, WritesTheTextWholeToStandardOutput)
{
    const int file = scratchFile();
    ASSERT_GE(file, 0);
    {
        Redirected redirected(STDOUT_FILENO, file);
        EXPECT_EQ(WriteToTerminal(text), TerminalWrite::Written);
    }
    EXPECT_EQ(contentsOf(file), text) << "written as it stands and flushed before the call returns";
    close(file);
}

TEST(QtTerminal, AStandardOutputThatTakesNotAllFailsAndSaysSoOnStandardError)
{
    struct Case {
        const char *name;
        std::function<int()> output;   // the descriptor standard output becomes, -1 for closed
        bool bufferedBefore;           // text the C library holds for standard output before the call
        const char *reason;
    };
    const Case cases[] = {
        {"closed", [] { return -1; }, false, "Die Standardausgabe ist geschlossen oder nicht zum Schreiben geöffnet"},
        {"open only for reading", [] { return open("/dev/null", O_RDONLY | O_CLOEXEC); }, false,
         "Die Standardausgabe ist geschlossen oder nicht zum Schreiben geöffnet"},
        {"a full disk", [] { return open("/dev/full", O_WRONLY | O_CLOEXEC); }, false,
         "Kein Platz mehr auf dem Datenträger"},
        {"earlier text that cannot be flushed", [] { return open("/dev/full", O_WRONLY | O_CLOEXEC); }, true,
         "Kein Platz mehr auf dem Datenträger"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const int errors = scratchFile();
        ASSERT_GE(errors, 0);
        const int output = row.output();
        TerminalWrite written = TerminalWrite::Written;
        {
            Redirected standardError(STDERR_FILENO, errors);
            Redirected standardOutput(STDOUT_FILENO, output);
            if (row.bufferedBefore)
                std::fputs("vorher", stdout);   // no line end: it stays in the buffer, however stdout is buffered
            written = WriteToTerminal(row.bufferedBefore ? std::string() : text);
            __fpurge(stdout);   // what could not be flushed must not reach the real standard output later
        }
        EXPECT_EQ(written, TerminalWrite::Failed);
        EXPECT_EQ(contentsOf(errors),
                  std::string("varnholt: Die Ausgabe konnte nicht geschrieben werden: ") + row.reason + "\n");
        if (output >= 0)
            close(output);
        close(errors);
    }
}

} // namespace
