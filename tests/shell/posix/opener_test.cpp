// The desktop's opener on POSIX systems, through the real menu commands: a folder name that is no UTF-8
// reaches the file operations and the opener as its own bytes, and an opener that ends with a failure is
// reported with the file to open by hand, while nothing waits for it.
#include "shell/shell_fixture.h"

#include <climits>

using namespace shelltest;

namespace {

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

class ShellOpener : public ShellFixture {
protected:
    // A stand-in for xdg-open that records its arguments as the fixture's does, waits until the file
    // "go" stands in calls_ when told to (at most 20 s), and then ends with exitCode.
    void installOpener(int exitCode, bool waitForGo = false)
    {
        const fs::path script = fakeBin_ / "xdg-open";
        std::string text = "#!/bin/sh\n"
                           "f='" + calls_.string() + "'/$$\n"
                           "printf '%s\\n' \"$@\" > \"$f.tmp\" && mv \"$f.tmp\" \"$f.call\"\n";
        if (waitForGo)
            text += "n=0; while [ ! -e '" + calls_.string() + "/go' ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n+1)); done\n";
        text += "exit " + std::to_string(exitCode) + "\n";
        fs::remove(script);
        writeFile(script, text);
        fs::permissions(script, fs::perms::owner_all);
    }

    // Runs the program's loop, and lets the backend notice ended programs, until count boxes were shown
    // or the time is up.
    std::vector<seam::ShownMessageBox> waitForBoxes(std::size_t count, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (seam::shownMessageBoxes().size() < count && std::chrono::steady_clock::now() < deadline) {
            seam::processEvents();
            EXPECT_FALSE(pumpMessages());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return seam::shownMessageBoxes();
    }
};

} // namespace

TEST_F(ShellOpener, AFolderNameThatIsNoUtf8ReachesTheWriteAndTheEditorAsItsBytes)
{
    const fs::path folder = work_ / std::string("lat\xE4n");   // a Latin-1 "ä", as old archives give
    fs::create_directory(folder);
    fs::current_path(folder);
    const std::string sheet = (folder / "waffe.txt").native();

    seam::expectDialog("FIREARMFEATURES", [](seam::DialogDriver &dialog) { dialog.pressEscape(); });
    seam::chooseMenuItem(mainWindowHandle, IDM_AUTOMATIC_PISTOL);
    EXPECT_FALSE(pumpMessages());
    EXPECT_TRUE(seam::unexpectedDialogs().empty());
    EXPECT_TRUE(seam::shownMessageBoxes().empty()) << seam::shownMessageBoxes()[0].text;
    EXPECT_TRUE(fs::is_regular_file(sheet));
    ASSERT_EQ(waitForViewerCalls(1).size(), 1u);
    EXPECT_EQ(viewerCalls()[0], std::vector<std::string>{sheet});

    // "Letzte Waffe anzeigen" finds the same file.
    seam::chooseMenuItem(mainWindowHandle, IDM_SHOW_LAST);
    EXPECT_FALSE(pumpMessages());
    EXPECT_TRUE(seam::shownMessageBoxes().empty()) << seam::shownMessageBoxes()[0].text;
    const auto calls = waitForViewerCalls(2);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], calls[1]);
}

// A current folder whose whole path is longer than the system takes in one name (PATH_MAX): the sheet
// is written, found again and handed to the editor in a form the editor, started in that folder, reaches.
TEST_F(ShellOpener, AFolderPathLongerThanTheSystemTakesWholeStillWritesAndOpensTheSheet)
{
    const std::string part(200, 'd');
    int depth = 0;
    for (std::size_t length = work_.native().size(); length <= PATH_MAX; length += part.size() + 1, ++depth) {
        fs::create_directory(part);
        fs::current_path(part);
    }
    seam::expectDialog("FIREARMFEATURES", [](seam::DialogDriver &dialog) { dialog.pressEscape(); });
    seam::chooseMenuItem(mainWindowHandle, IDM_AUTOMATIC_PISTOL);
    EXPECT_FALSE(pumpMessages());
    seam::chooseMenuItem(mainWindowHandle, IDM_SHOW_LAST);
    EXPECT_FALSE(pumpMessages());
    EXPECT_TRUE(seam::shownMessageBoxes().empty()) << seam::shownMessageBoxes()[0].text;
    const auto calls = waitForViewerCalls(2);
    ASSERT_EQ(calls.size(), 2u);
    for (const auto &call : calls) {
        ASSERT_EQ(call.size(), 1u);
        EXPECT_EQ(readFile(call[0]).rfind("Typ           : Automatik", 0), 0u) << call[0];
    }

    // Down here the tree is taken apart from below, as no whole path reaches its foot.
    fs::remove("waffe.txt");
    for (; depth > 0; --depth) {
        fs::current_path("..");
        fs::remove(part);
    }
}

TEST_F(ShellOpener, AnOpenerThatEndsWithAFailureIsReportedWithTheFileToOpenByHand)
{
    writeFile(work_ / "waffe.txt", "Typ\r\n");
    struct Row {
        const char *name;
        int command;
        std::string path;
        const char *says;
    };
    const Row rows[] = {
        {"editor", IDM_SHOW_LAST, utf8(work_ / "waffe.txt"), "Texteditor konnte nicht gestartet werden"},
        {"help viewer", IDM_HELP, HelpDocumentDisplayName(helpFileName), "Hilfe konnte nicht angezeigt werden"},
    };
    std::size_t started = 0;
    for (const int exitCode : {1, 0}) {   // an opener that ends well is not reported
        installOpener(exitCode);
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.name) + ", exit code " + std::to_string(exitCode));
            seam::reset();
            seam::chooseMenuItem(mainWindowHandle, row.command);
            EXPECT_FALSE(pumpMessages());
            ASSERT_EQ(waitForViewerCalls(++started).size(), started);
            const auto boxes = waitForBoxes(1, std::chrono::milliseconds(exitCode == 0 ? 500 : 10000));
            if (exitCode == 0) {
                EXPECT_TRUE(boxes.empty()) << boxes[0].text;
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, programTitle);
            EXPECT_EQ(boxes[0].type & 0xF0u, MB_ICONSTOP);
            EXPECT_TRUE(contains(boxes[0].text, row.says)) << boxes[0].text;
            EXPECT_TRUE(contains(boxes[0].text, "Status 1")) << boxes[0].text;
            EXPECT_TRUE(contains(boxes[0].text, "von Hand geöffnet werden:\n" + row.path)) << boxes[0].text;
        }
    }
}

TEST_F(ShellOpener, TheProgramStaysUsableWhileTheOpenerRuns)
{
    writeFile(work_ / "waffe.txt", "Typ\r\n");
    installOpener(1, true);
    seam::chooseMenuItem(mainWindowHandle, IDM_SHOW_LAST);
    EXPECT_FALSE(pumpMessages());
    ASSERT_EQ(waitForViewerCalls(1).size(), 1u);

    // The opener still runs: the menu works, and nothing is reported yet.
    seam::expectDialog("ABOUT", [](seam::DialogDriver &dialog) { dialog.click(IDOK); });
    seam::chooseMenuItem(mainWindowHandle, IDM_ABOUT);
    EXPECT_FALSE(pumpMessages());
    EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{"ABOUT"});
    EXPECT_TRUE(waitForBoxes(1, std::chrono::milliseconds(300)).empty());

    writeFile(calls_ / "go", "");
    const auto boxes = waitForBoxes(1, std::chrono::seconds(10));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(contains(boxes[0].text, utf8(work_ / "waffe.txt"))) << boxes[0].text;
}
