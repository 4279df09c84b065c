// Help: the program's own help document KORVEX.html beside the program, opened at its first topic in the
// system's viewer, started like the editor with one argument and never waited for.
#include "shell/shell.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

const char *const helpFileName = "KORVEX.html";

std::string helpFilePath()
{
    return joinPath(GetProgramDirectory(), helpFileName);
}

bool startHelpViewer(const std::string &target, std::string *reason)
{
#if defined(_WIN32)
    const char *windows = std::getenv("SystemRoot");
    if (!windows)
        windows = std::getenv("WINDIR");
    return StartProgram(joinPath(windows ? windows : "C:\\WINDOWS", "explorer.exe"), {target}, reason);
#elif defined(__APPLE__)
    return StartProgram("open", {target}, reason);
#else
    return StartProgram("xdg-open", {target}, reason);
#endif
}

void showHelp(Handle window)
{
    const std::string path = helpFilePath();
    std::error_code error;
    const std::u8string name(path.begin(), path.end());
    if (!std::filesystem::is_regular_file(std::filesystem::path(name), error)) {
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
