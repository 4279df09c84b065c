// The terminal: the process's standard output, as every program started from a shell has it. Written
// straight to the descriptor, so nothing stays behind in a buffer when the write fails.
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

bool WriteToTerminal(const std::string &text)
{
    std::fflush(stdout);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}
