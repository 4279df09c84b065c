// Help: the program's own help document KORVEX.html, beside the program or installed below share/,
// opened at its first topic in the system's viewer, started like the editor and never waited for.
#include "shell/shell.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

const char *const helpFileName = "KORVEX.html";

static std::filesystem::path fsPath(const std::string &utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

static bool isFile(const std::string &utf8)
{
    std::error_code error;
    return std::filesystem::is_regular_file(fsPath(utf8), error);
}

std::string findHelpFile(const std::string &programDirectory)
{
    // Beside the program in the build tree; in share/varnholt of the prefix it is installed into.
    const std::string beside = joinPath(programDirectory, helpFileName);
    if (isFile(beside))
        return beside;
    const std::u8string installed =
        (fsPath(programDirectory) / ".." / "share" / "varnholt" / helpFileName).lexically_normal().u8string();
    const std::string installedPath(installed.begin(), installed.end());
    return isFile(installedPath) ? installedPath : beside;   // a missing file is reported by its name beside
}

std::string helpFilePath()
{
    return findHelpFile(GetProgramDirectory());
}

bool startHelpViewer(const std::string &target, std::string *reason)
{
#if defined(_WIN32)
    // The viewer the user has chosen for HTML documents.
    return ShellExecute(mainWindowHandle, target, reason);
#elif defined(__APPLE__)
    return StartProgram("open", {target}, reason);
#else
    return StartProgram("xdg-open", {target}, reason);
#endif
}

void showHelp(Handle window)
{
    const std::string path = helpFilePath();
    if (!isFile(path)) {
        const std::string text = "Die Hilfedatei \"" + path + "\" wurde nicht gefunden.";
        MessageBox(window, text.c_str(), programTitle, MB_OK | MB_ICONSTOP);
        return;
    }
#if defined(_WIN32)
    const std::string target = path;   // the viewer there takes no fragment
#else
    const std::string target = fileUrl(path, "topic1");
#endif
    std::string reason;
    if (!startHelpViewer(target, &reason)) {
        const std::string text = "Die Hilfe konnte nicht angezeigt werden (" + reason +
                                 ").\n\nDie Hilfedatei liegt hier und kann von Hand geöffnet werden:\n" + path;
        MessageBox(window, text.c_str(), programTitle, MB_OK | MB_ICONSTOP);
    }
}
