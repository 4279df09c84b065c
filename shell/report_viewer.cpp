// The data sheet's text editor. The platform opens the editor on the sheet as the system names it, as
// one argument and never through a shell, so no character of a folder name can do harm; what the user is
// told when that does not work is said here.
#include "shell/shell.h"

#include "core/data_sheet.h"

#include <string>

namespace {

// The editor could not be started, or its opener ended with a failure: the sheet is there all the same.
void editorFailed(Handle owner, const std::string &file, const std::string &reason)
{
    const std::string text = "Der Texteditor konnte nicht gestartet werden (" + reason +
                             ").\n\nDas Datenblatt liegt hier und kann von Hand geöffnet werden:\n" + file;
    MessageBox(owner, text.c_str(), programTitle, MB_OK | MB_ICONSTOP);
}

} // namespace

void openReportViewer()
{
    if (!DataSheetExists(dataSheetName)) {
        const std::string text = "Es wurde noch kein Datenblatt geschrieben.\n\n„" + DataSheetDisplayName(dataSheetName) +
                                 "“ gibt es noch nicht. Entwerfen Sie zuerst eine Waffe im Menü „Neue Waffe“.";
        MessageBox(mainWindowHandle, text.c_str(), programTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Nothing waits for the editor: it runs as a program of its own.
    std::string reason;
    if (!OpenDataSheetInEditor(mainWindowHandle, dataSheetName, editorFailed, &reason))
        editorFailed(mainWindowHandle, DataSheetDisplayName(dataSheetName), reason);
}
