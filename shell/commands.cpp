// The menu's work: a new design from seed to editor, and ending the program after the exit question.
#include "shell/shell.h"

#include "core/data_sheet.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"
#include "wizard/wizard.h"

#include <cstdio>

namespace {

// The run time's form of an input/output failure, then the file and the system's reason in words.
std::string writeFailureText(const SheetResult &result)
{
    char head[40];
    std::snprintf(head, sizeof head, "Runtime error %03d at 0000:0000.", result.errorNumber % 1000);
    std::string text = head;
    text += "\n\nDas Datenblatt „";
    text += result.path.empty() ? DataSheetDisplayName(dataSheetName) : result.path;
    text += "“ konnte nicht geschrieben werden: ";
    text += result.reason.empty() ? std::string("unbekannter Grund") : result.reason;
    text += ".";
    return text;
}

} // namespace

void newWeapon(int weaponClass, Handle window)
{
    seedDesign(weaponClass);
    runWizard(weaponClass, window);
    const SheetResult result = finishDesign();
    if (!result.ok()) {
        // The program goes on; the editor is not started on a sheet that was not written.
        MessageBox(window, writeFailureText(result).c_str(), "Error", MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL);
        return;
    }
    openReportViewer();
}

void exitWithConfirmation(Handle window)
{
    exitConfirmed = 0;
    DialogBox("ENDE", window, ExitConfirmDialog);
    if (exitConfirmed)
        PostQuitMessage(0);   // the window stays; the loop ends and so does the program
}

void showAbout(Handle window)
{
    DialogBox("ABOUT", window, AboutDialog);
}
