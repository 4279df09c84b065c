// The terminal: the process's standard output, as every program started from a shell has it. Written
// straight to the descriptor, so nothing stays behind in a buffer when the write fails; a standard output
// that is closed or takes less than all is reported on standard error, since nothing else can show it.
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// Why standard output took nothing or less than all, in German.
std::string outputFailure(int error)
{
    switch (error) {
    case EBADF: return "Die Standardausgabe ist geschlossen oder nicht zum Schreiben geöffnet";
    case ENOSPC: return "Kein Platz mehr auf dem Datenträger";
    case EPIPE: return "Niemand liest die Standardausgabe";
    case EIO: return "Ein-/Ausgabefehler";
    default: return "Systemfehler " + std::to_string(error);
    }
}

TerminalWrite failed(int error)
{
    const std::string line = "varnholt: Die Ausgabe konnte nicht geschrieben werden: " + outputFailure(error) + "\n";
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        // Nowhere left to say it; the exit code still does.
    }
    return TerminalWrite::Failed;
}

} // namespace

TerminalWrite WriteToTerminal(const std::string &text)
{
    // Whatever went to standard output through the C library before comes first; and a closed
    // standard output fails here even for an empty text.
    if (std::fflush(stdout) != 0)
        return failed(errno);
    const int mode = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (mode < 0)
        return failed(errno);
    if ((mode & O_ACCMODE) == O_RDONLY)
        return failed(EBADF);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return failed(errno);
        if (written == 0)
            return failed(ENOSPC);
        done += static_cast<std::size_t>(written);
    }
    return TerminalWrite::Written;
}
