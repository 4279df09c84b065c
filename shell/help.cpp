// Help: the program's own help document KORVEX.html, beside the program or installed below share/,
// opened at its first topic in the system's viewer, which the program never waits for.
#include "shell/shell.h"

#include <filesystem>
#include <string>
#include <system_error>

const char *const helpFileName = "KORVEX.html";

namespace {

bool isFile(const std::filesystem::path &path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The viewer could not be started, or its opener ended with a failure: the document can be opened by hand.
void helpFailed(Handle owner, const std::filesystem::path &file, const std::string &reason)
{
    const std::string text = "Die Hilfe konnte nicht angezeigt werden (" + reason +
                             ").\n\nDie Hilfedatei liegt hier und kann von Hand geöffnet werden:\n" + shownPath(file);
    MessageBox(owner, text.c_str(), programTitle, MB_OK | MB_ICONSTOP);
}

} // namespace

std::filesystem::path findHelpFile(const std::filesystem::path &programDirectory)
{
    // Beside the program in the build tree; in share/varnholt of the prefix it is installed into.
    const std::filesystem::path beside = programDirectory / helpFileName;
    if (isFile(beside))
        return beside;
    const std::filesystem::path installed =
        (programDirectory / ".." / "share" / "varnholt" / helpFileName).lexically_normal();
    return isFile(installed) ? installed : beside;   // a missing file is reported by its name beside
}

std::filesystem::path helpFilePath()
{
    return findHelpFile(GetProgramDirectory());
}

void showHelp(Handle window)
{
    const std::filesystem::path path = helpFilePath();
    if (!isFile(path)) {
        const std::string text = "Die Hilfedatei „" + shownPath(path) + "“ wurde nicht gefunden.";
        MessageBox(window, text.c_str(), programTitle, MB_OK | MB_ICONSTOP);
        return;
    }
    std::string reason;
    if (!OpenHelpDocument(window, path, "topic1", helpFailed, &reason))
        helpFailed(window, path, reason);
}
