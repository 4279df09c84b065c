// Help: the program's own help document KORVEX.html, which the platform finds (beside the program,
// installed below share/, or the site's file beside the page), opened at its first topic in the system's
// viewer, which the program never waits for.
#include "shell/shell.h"

#include <string>

const char *const helpFileName = "KORVEX.html";

namespace {

// The viewer could not be started, or its opener ended with a failure: the document can be opened by hand.
void helpFailed(Handle owner, const std::string &file, const std::string &reason)
{
    const std::string text = "Die Hilfe konnte nicht angezeigt werden (" + reason +
                             ").\n\nDie Hilfedatei liegt hier und kann von Hand geöffnet werden:\n" + file;
    MessageBox(owner, text.c_str(), programTitle, MB_OK | MB_ICONSTOP);
}

} // namespace

void showHelp(Handle window)
{
    if (!HelpDocumentExists(helpFileName)) {
        const std::string text = "Die Hilfedatei „" + HelpDocumentDisplayName(helpFileName) + "“ wurde nicht gefunden.";
        MessageBox(window, text.c_str(), programTitle, MB_OK | MB_ICONSTOP);
        return;
    }
    std::string reason;
    if (!OpenHelp(window, helpFileName, "topic1", helpFailed, &reason))
        helpFailed(window, HelpDocumentDisplayName(helpFileName), reason);
}
