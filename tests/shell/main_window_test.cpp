// The main window as a user meets it: menu commands through the real window procedure and the real
// dialogs, the end of the program, the editor started on the data sheet, help and the error messages.
#include "shell_fixture.h"

#include "platform/backend_differences.h"

#include "core/cp1252.h"
#include "core/data_sheet.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"

#include <cstdio>
#include <cstring>

using namespace shelltest;

namespace {

using Action = seam::DialogAction;

// Actions are handed to expectDialog before the command that opens the dialog, and are given the
// driver of that dialog to answer it with.
const Action pressEscape = [](seam::DialogDriver &dialog) { dialog.pressEscape(); };
const Action clickOk = [](seam::DialogDriver &dialog) { dialog.click(IDOK); };

// Gives the sheet's lines without their line ends and as UTF-8, so that they can be compared with
// the literals in this file. A final line end adds no empty line: "a\r\nb\r\n" gives two lines.
std::vector<std::string> sheetLines(const fs::path &file)
{
    std::vector<std::string> lines;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);) {
        // std::getline takes only the '\n' away. An empty line of the sheet arrives here as "\r",
        // becomes "" and still counts as a line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(toUtf8(line));
    }
    return lines;
}

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

} // namespace

// ---- start-up ------------------------------------------------------------------------------------------------

class ShellStartUp : public ShellFixture {};

// As startShell leaves it: shown, in the normal state, under its title, at 100,100 with 550 x 450 pixels
// (at the scale the backend places windows in).
TEST_F(ShellStartUp, TheMainWindowIsShownNormalUnderItsTitleAtItsPlace)
{
    EXPECT_TRUE(seam::isVisible(mainWindowHandle));
    EXPECT_TRUE(seam::isNormalState(mainWindowHandle));
    char title[64] = {};
    GetWindowText(mainWindowHandle, title, sizeof title);
    EXPECT_STREQ(title, "Varnholt - Drevmark V1.02");
    EXPECT_EQ(seam::windowFrame(mainWindowHandle), differences::placed(mainWindowHandle, seam::Rect{100, 100, 550, 450}));
}

// "V1.02" in the title and in every sheet's last line is a fixed text of the program; the project's
// release number is the package's and moves with each release. Neither is made from the other: the next
// release keeps the title and the sheet as they are, and --version follows the project alone.
TEST_F(ShellStartUp, TheEditionMarkStandsApartFromTheReleaseNumber)
{
    EXPECT_STREQ(programTitle, "Varnholt - Drevmark V1.02");
    seedDesign(1);
    const std::string sheet = formatDataSheet(weaponDesign);
    EXPECT_TRUE(sheet.ends_with("\r\nErstellt mit Varnholt V1.02\r\n")) << sheet;
    EXPECT_STREQ(programVersion, VARNHOLT_PROJECT_VERSION);
}

// ---- new designs --------------------------------------------------------------------------------------------

class ShellNewDesign : public ShellFixture {};

// Each row queues its dialogs, chooses the menu item and lets the loop run. Then it compares the
// dialogs shown, the sheet's lines and the editor's start. The chain is left early in every row,
// and the sheet must be written all the same.
TEST_F(ShellNewDesign, WritesTheSheetAndStartsTheEditorOnItHoweverTheChainEnds)
{
    // One dialog of the chain: the template it must be shown from, and how it is answered. The
    // order of a row's steps is the order in which the dialogs must appear.
    struct Step {
        std::string templateName;
        Action action;
    };
    struct Row {
        const char *name;
        int command;
        std::vector<Step> steps;
        std::vector<std::string> expectedLines;   // lines the sheet must hold, UTF-8
    };
    // Picks the first caliber before OK. In the hold out row this choice is what the sheet's line
    // "Kaliber       : .22 -> 4L" shows.
    const Action chooseFirstCaliber = [](seam::DialogDriver &dialog) {
        dialog.click(IDC_CALIBER_1);
        dialog.click(IDOK);
    };
    const Row rows[] = {
        {"automatic pistol: no caliber dialog, cancelled in the first feature dialog", IDM_AUTOMATIC_PISTOL,
         {{"FIREARMFEATURES", pressEscape}},
         {"Typ           : Automatik Pistole(sec)", "Kaliber       : 9mm -> 6L", "Munition      : 35"}},
        {"hold out: a caliber chosen, then the close box in the first feature dialog", IDM_HOLD_OUT,
         {{"CALHO", chooseFirstCaliber},
          {"FIREARMFEATURES", [](seam::DialogDriver &dialog) { dialog.clickCloseBox(); }}},
         {"Typ           : Hold Out(civ)", "Kaliber       : .22 -> 4L", "Design Kosten : 0"}},
        {"assault rifle: caliber cancelled, the chain still goes on", IDM_ASSAULT_RIFLE,
         {{"CALAR", pressEscape}, {"FIREARMFEATURES", pressEscape}},
         {"Typ           : Sturmgewehr(mil)", "Design Kosten : 80"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Clears what the row before left in the seam, as the lists of shown dialogs and boxes are
        // compared whole below.
        seam::reset();
        // The old sheet and the recorded editor starts go too. Otherwise a row that writes nothing
        // or starts nothing could pass on the files of the row before.
        fs::remove(work_ / "waffe.txt");
        for (const fs::directory_entry &entry : fs::directory_iterator(calls_))
            fs::remove(entry.path());

        std::vector<std::string> expectedDialogs;
        for (const Step &step : row.steps) {
            // The answers must be queued before the menu item is chosen, since the dialogs come up
            // while the command is being handled.
            seam::expectDialog(step.templateName, step.action);
            expectedDialogs.push_back(step.templateName);
        }
        seam::chooseMenuItem(mainWindowHandle, row.command);
        // pumpMessages gives true once the loop has ended, so false means that the program is
        // still running.
        EXPECT_FALSE(pumpMessages()) << "a design must not end the program";

        EXPECT_EQ(seam::shownDialogs(), expectedDialogs);
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
        EXPECT_TRUE(seam::shownMessageBoxes().empty());
        const std::vector<std::string> lines = sheetLines(work_ / "waffe.txt");
        // The sheet has 24 lines in each of these rows, however far the chain got. A mismatch
        // stops the test before the single lines are looked for.
        ASSERT_EQ(lines.size(), 24u);
        for (const std::string &line : row.expectedLines)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;

        // The editor is a process of its own and may record its start only after the loop has
        // returned, so the test has to wait for the record.
        const auto calls = waitForViewerCalls(1);
        ASSERT_EQ(calls.size(), 1u);
        // The whole argument list is compared, so a path split at a blank or an additional
        // argument fails as well.
        EXPECT_EQ(calls[0], std::vector<std::string>{utf8(work_ / "waffe.txt")});
    }
}

// The menu item of each class in the class table starts a design of that class, through the real menu.
TEST_F(ShellNewDesign, EachClassesMenuItemStartsADesignOfThatClass)
{
    // Classes are numbered from 1, and weaponClassCount is itself a valid number.
    for (int c = 1; c <= weaponClassCount; ++c) {
        const ClassTemplate &row = classTemplate(c);
        SCOPED_TRACE(row.className);
        seam::reset();
        std::vector<std::string> expectedDialogs;
        // An empty template name stands for a class without a caliber dialog, whose chain begins
        // with FIREARMFEATURES.
        if (*row.caliberTemplate)
            expectedDialogs.push_back(row.caliberTemplate);
        expectedDialogs.push_back("FIREARMFEATURES");
        for (const std::string &name : expectedDialogs)
            seam::expectDialog(name, pressEscape);
        seam::chooseMenuItem(mainWindowHandle, row.menuId);
        EXPECT_FALSE(pumpMessages());
        EXPECT_EQ(seam::shownDialogs(), expectedDialogs);
        const std::vector<std::string> lines = sheetLines(work_ / "waffe.txt");
        ASSERT_FALSE(lines.empty());
        // The first line is put together from the table row: "Automatik Pistole" and "sec" give
        // "Typ           : Automatik Pistole(sec)". The sheet is not removed between classes, so
        // this line also shows whether it was written anew for this one.
        EXPECT_EQ(lines[0], std::string("Typ           : ") + row.className + "(" + row.legality + ")");
    }
}

TEST_F(ShellNewDesign, AFailedWriteShowsTheRunTimeErrorStartsNoEditorAndTheProgramGoesOn)
{
    fs::create_directory(work_ / "waffe.txt");   // a folder where the data sheet should be
    seam::expectDialog("FIREARMFEATURES", pressEscape);
    seam::chooseMenuItem(mainWindowHandle, IDM_AUTOMATIC_PISTOL);
    EXPECT_FALSE(pumpMessages()) << "a failed write must not end the program";

    const auto boxes = seam::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type & 0xF0u, MB_ICONSTOP);
    // The number in the box is the write's own: the same write, tried once more on the same folder, gives
    // it, in three digits.
    const SheetResult again = finishDesign();
    ASSERT_FALSE(again.ok());
    char head[40];
    std::snprintf(head, sizeof head, "Runtime error %03d at 0000:0000.", again.errorNumber % 1000);
    EXPECT_EQ(boxes[0].text.substr(0, std::strlen(head)), head);
    EXPECT_FALSE(contains(boxes[0].text, "Runtime error 000")) << boxes[0].text;
    EXPECT_TRUE(contains(boxes[0].text, "„" + utf8(work_ / "waffe.txt") + "“ konnte nicht geschrieben werden"))
        << boxes[0].text;

    // A later start of the editor is the fence: once it has run, an earlier start would have too.
    fs::remove(work_ / "waffe.txt");
    writeFile(work_ / "waffe.txt", "alt\r\n");
    seam::chooseMenuItem(mainWindowHandle, IDM_SHOW_LAST);
    EXPECT_FALSE(pumpMessages());
    ASSERT_EQ(waitForViewerCalls(1).size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(viewerCalls().size(), 1u) << "the editor was started on a sheet that was not written";

    endProgram();
    EXPECT_EQ(QuitExitCode(), 0);
}

// ---- the end of the program ------------------------------------------------------------------------------

class ShellExit : public ShellFixture {};

TEST_F(ShellExit, OkInTheExitDialogEndsTheLoopWithExitCodeZero)
{
    endProgram();   // returns only when the loop has ended
    EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{"ENDE"});
    EXPECT_EQ(QuitExitCode(), 0);
    EXPECT_NE(exitConfirmed, 0);
}

// Each way of declining must leave the loop running and exitConfirmed at 0. The flag is set to 1
// before each question, so a 0 afterwards can only come from the program.
TEST_F(ShellExit, CancelEscapeAndTheCloseBoxGoOn)
{
    struct Row {
        const char *name;
        Action action;
    };
    const Row rows[] = {
        {"Cancel button", [](seam::DialogDriver &dialog) { dialog.click(IDCANCEL); }},
        {"Esc", pressEscape},
        {"close box", [](seam::DialogDriver &dialog) { dialog.clickCloseBox(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        seam::reset();
        exitConfirmed = 1;   // left over from an earlier question; the dialog must clear it
        seam::expectDialog("ENDE", row.action);
        seam::chooseMenuItem(mainWindowHandle, IDM_EXIT);
        EXPECT_FALSE(pumpMessages()) << "the loop ended although the user did not confirm";
        EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{"ENDE"});
        EXPECT_EQ(exitConfirmed, 0);
    }
    // Three refusals must not keep a later OK from ending the program.
    endProgram();
    EXPECT_EQ(QuitExitCode(), 0);
}

TEST_F(ShellExit, ClosingTheMainWindowEndsWithoutTheExitDialog)
{
    // This window is closed directly and not through endProgram, which is noted for the fixture
    // before the window goes.
    windowClosed_ = true;
    seam::closeWindow(mainWindowHandle);
    // Here true is the expected result: closing the window must end the loop by itself, without a
    // question.
    EXPECT_TRUE(pumpMessages());
    EXPECT_TRUE(seam::shownDialogs().empty());
    EXPECT_TRUE(seam::unexpectedDialogs().empty());
    EXPECT_EQ(QuitExitCode(), 0);
}

TEST_F(ShellExit, CommandsTheProgramDoesNotKnowGetTheDefaultProcessing)
{
    // Beside each run of the menu's ids, and the ends of the range.
    for (int id : {0, IDM_EXIT - 1, IDM_ASSAULT_RIFLE + 1, IDM_ABOUT - 1, IDM_HELP + 1, 0x7FFF}) {
        SCOPED_TRACE(id);
        // No menu item has these ids, so the command is posted straight to the window instead of
        // being chosen from the menu.
        PostMessage(mainWindowHandle, WM_COMMAND, static_cast<WParam>(id), 0);
        EXPECT_FALSE(pumpMessages());
    }
    // The seam is not reset inside the loop, so these checks cover all the ids together.
    EXPECT_TRUE(seam::shownDialogs().empty());
    EXPECT_TRUE(seam::shownMessageBoxes().empty());
    EXPECT_FALSE(fs::exists(work_ / "waffe.txt"));
    EXPECT_TRUE(viewerCalls().empty());

    // WM_CLOSE is the other message the window leaves to the default processing: that destroys it.
    windowClosed_ = true;
    PostMessage(mainWindowHandle, WM_CLOSE, 0, 0);
    EXPECT_TRUE(pumpMessages());
    EXPECT_TRUE(seam::shownDialogs().empty());
}

TEST_F(ShellExit, TheAboutBoxClosesWithOkAndEscape)
{
    // Both ways out run on the same window, so the second pass also shows that the box can be
    // opened again after it was closed.
    for (const Action &action : {clickOk, pressEscape}) {
        seam::reset();
        seam::expectDialog("ABOUT", action);
        seam::chooseMenuItem(mainWindowHandle, IDM_ABOUT);
        EXPECT_FALSE(pumpMessages());
        EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{"ABOUT"});
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
    }
}

// ---- the editor and the last data sheet -------------------------------------------------------------------

class ShellEditor : public ShellFixture {};

// Makes each folder the current one, puts a sheet there and shows it through the menu. The path
// must reach the editor as one argument, unchanged by blanks or other special characters in the
// folder's name.
TEST_F(ShellEditor, GetsTheSheetsPathAsItsOneArgumentWhateverTheFolderIsCalled)
{
    // The records of earlier folders are kept, so the number to wait for grows by one with each
    // folder.
    std::size_t started = 0;
    for (const std::string &folder : awkwardFolderNames()) {
        SCOPED_TRACE(folder);
        const fs::path directory = work_ / testsupport::fsPath(folder);
        fs::create_directories(directory);
        // The program looks for waffe.txt in the current directory, so changing it decides which
        // sheet is shown.
        fs::current_path(directory);
        writeFile(directory / "waffe.txt", "Typ\r\n");

        seam::chooseMenuItem(mainWindowHandle, IDM_SHOW_LAST);
        EXPECT_FALSE(pumpMessages());
        EXPECT_TRUE(seam::shownMessageBoxes().empty());
        ++started;
        const auto calls = waitForViewerCalls(started);
        ASSERT_EQ(calls.size(), started);
        bool found = false;
        // The records come from separate processes and are not taken to be in the order of the
        // starts, so the path is looked for among all of them.
        for (const auto &arguments : calls)
            found = found || arguments == std::vector<std::string>{utf8(directory / "waffe.txt")};
        EXPECT_TRUE(found) << "no start with exactly the path " << utf8(directory / "waffe.txt");
        // A file of this name would mean that part of a folder name had been carried out as a
        // command. It is looked for in the sheet's own folder and in the one above.
        EXPECT_FALSE(fs::exists(directory / "INJECTED"));
        EXPECT_FALSE(fs::exists(work_ / "INJECTED"));
    }
}

TEST_F(ShellEditor, ShowingTheLastSheetBeforeAnyWasWrittenSaysSoAndStartsNothing)
{
    seam::chooseMenuItem(mainWindowHandle, IDM_SHOW_LAST);
    EXPECT_FALSE(pumpMessages());
    const auto boxes = seam::shownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(contains(boxes[0].text, "noch kein Datenblatt geschrieben")) << boxes[0].text;
    EXPECT_TRUE(contains(boxes[0].text, "„" + utf8(work_ / "waffe.txt") + "“ gibt es noch nicht")) << boxes[0].text;
    EXPECT_TRUE(contains(boxes[0].text, "im Menü „Neue Waffe“.")) << boxes[0].text;

    writeFile(work_ / "waffe.txt", "Typ\r\n");
    seam::chooseMenuItem(mainWindowHandle, IDM_SHOW_LAST);
    EXPECT_FALSE(pumpMessages());
    // The seam was not reset, so the count still holds the first box. One box in all means that
    // the second attempt added none.
    EXPECT_EQ(seam::shownMessageBoxes().size(), 1u);
    ASSERT_EQ(waitForViewerCalls(1).size(), 1u);
    // The wait lets a start from the first attempt, when there was no sheet, still show up in the
    // count.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(viewerCalls().size(), 1u) << "a viewer was started on a sheet that did not exist";
}

TEST_F(ShellEditor, AViewerThatCannotBeStartedIsReportedWithTheFileToOpenByHand)
{
    struct Row {
        const char *name;
        int command;
        std::string path;
        const char *says;
    };
    writeFile(work_ / "waffe.txt", "Typ\r\n");
    const Row rows[] = {
        {"editor", IDM_SHOW_LAST, utf8(work_ / "waffe.txt"), "Texteditor konnte nicht gestartet werden"},
        {"help viewer", IDM_HELP, HelpDocumentDisplayName(helpFileName), "Hilfe konnte nicht angezeigt werden"},
    };
    removeViewers();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        seam::reset();
        seam::chooseMenuItem(mainWindowHandle, row.command);
        EXPECT_FALSE(pumpMessages());
        const auto boxes = seam::shownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(contains(boxes[0].text, row.says)) << boxes[0].text;
        EXPECT_TRUE(contains(boxes[0].text, row.path)) << boxes[0].text;
    }
}

// Every message box the program shows stands whole on the screen with its whole text, as the system lays
// the box out: each text as the program's own commands make it, in a folder with a long name.
TEST_F(ShellEditor, EveryMessageBoxShowsItsWholeText)
{
    // The sheet's path is part of the messages, so long folder names with blanks and umlauts make
    // their texts long and hard to break into lines.
    const fs::path folder = work_ / testsupport::fsPath("Meine Waffen für die Runde am Freitag") /
                            testsupport::fsPath("Drevmark Kampagne 2026 Söldner");
    fs::create_directories(folder);
    fs::current_path(folder);
    seam::chooseMenuItem(mainWindowHandle, IDM_SHOW_LAST);   // no sheet yet
    EXPECT_FALSE(pumpMessages());
    fs::create_directory(folder / "waffe.txt");               // the sheet cannot be written
    seam::expectDialog("FIREARMFEATURES", pressEscape);
    seam::chooseMenuItem(mainWindowHandle, IDM_AUTOMATIC_PISTOL);
    EXPECT_FALSE(pumpMessages());
    fs::remove(folder / "waffe.txt");
    writeFile(folder / "waffe.txt", "Typ\r\n");
    removeViewers();                                          // neither editor nor help viewer starts
    seam::chooseMenuItem(mainWindowHandle, IDM_SHOW_LAST);
    EXPECT_FALSE(pumpMessages());
    seam::chooseMenuItem(mainWindowHandle, IDM_HELP);
    EXPECT_FALSE(pumpMessages());

    const auto boxes = seam::shownMessageBoxes();
    // The four are the missing sheet, the failed write, the editor and the help viewer. The seam
    // is not reset between the commands, so all of them are still recorded. EXPECT lets the loop
    // check the boxes there are even when the number is wrong.
    EXPECT_EQ(boxes.size(), 4u);
    for (const seam::ShownMessageBox &box : boxes) {
        SCOPED_TRACE(box.text);
        std::string why;
        // The box is laid out again from its recorded text, caption and type, and why takes the
        // reason when something does not fit.
        EXPECT_TRUE(seam::messageBoxShowsWholeText(mainWindowHandle, box.text, box.caption, box.type, &why)) << why;
    }
}

// ---- help -----------------------------------------------------------------------------------------------------

class ShellHelp : public ShellFixture {};

// Takes the target handed to the viewer apart into file and fragment, then checks each of them. At
// the end it looks into the document itself for the topic.
TEST_F(ShellHelp, OpensTheFirstTopicOfTheHelpDocumentBesideTheProgram)
{
    seam::chooseMenuItem(mainWindowHandle, IDM_HELP);
    EXPECT_FALSE(pumpMessages());
    EXPECT_TRUE(seam::shownMessageBoxes().empty());
    const auto calls = waitForViewerCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    // The target must be the viewer's one argument, as only calls[0][0] is examined below.
    ASSERT_EQ(calls[0].size(), 1u);
    const std::string &target = calls[0][0];
    const HelpRequest request = helpRequestOf(target);
    ASSERT_TRUE(request.understood) << target;
    // The topic is checked only where the viewer is given one. The file must be right in either
    // case.
    if (viewerTakesTopic) {
        EXPECT_EQ(request.fragment, "topic1") << target;
    }
    EXPECT_EQ(testsupport::fsPath(request.file), GetProgramDirectory() / "KORVEX.html")
        << target;
    // A correct fragment leads nowhere unless the document has an element with that id, so the
    // real file is read for it.
    EXPECT_TRUE(contains(readFile(testsupport::fsPath(request.file)), "id=\"topic1\""));
}
