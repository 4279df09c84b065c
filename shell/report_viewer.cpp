// The data sheet's place and the text editor that shows it. The platform opens the editor on the path as
// the system names it, as one argument and never through a shell, so no character of a folder name can
// do harm; what the user is told when that does not work is said here.
#include "shell/shell.h"

#include "core/data_sheet.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// The editor could not be started, or its opener ended with a failure: the sheet is there all the same.
void editorFailed(Handle owner, const std::filesystem::path &file, const std::string &reason)
{
    const std::string text = "Der Texteditor konnte nicht gestartet werden (" + reason +
                             ").\n\nDas Datenblatt liegt hier und kann von Hand geöffnet werden:\n" +
                             shownPath(file.is_relative() ? dataSheetPath() : file);
    MessageBox(owner, text.c_str(), programTitle, MB_OK | MB_ICONSTOP);
}

// The sheet as the file operations and the editor reach it: by its full path, or by its name in the
// current folder (where the editor starts too) when the full path is longer than the system takes.
std::filesystem::path reachableDataSheet()
{
    const std::filesystem::path full = dataSheetPath();
    std::error_code error;
    (void)std::filesystem::status(full, error);
    return error == std::errc::filename_too_long ? std::filesystem::path(dataSheetName) : full;
}

} // namespace

std::string shownPath(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path dataSheetPath()
{
    return GetCurrentDirectory() / dataSheetName;
}

void openReportViewer()
{
    const std::filesystem::path path = reachableDataSheet();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        const std::string text = "Es wurde noch kein Datenblatt geschrieben.\n\n„" + shownPath(dataSheetPath()) +
                                 "“ gibt es noch nicht. Entwerfen Sie zuerst eine Waffe im Menü „Neue Waffe“.";
        MessageBox(mainWindowHandle, text.c_str(), programTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Nothing waits for the editor: it runs as a program of its own.
    std::string reason;
    if (!OpenInTextEditor(mainWindowHandle, path, editorFailed, &reason))
        editorFailed(mainWindowHandle, path, reason);
}
