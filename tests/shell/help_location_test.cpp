// Where the program finds its help document: beside itself in the build tree, in share/varnholt of the
// prefix once installed.
#include "shell/shell.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One row of the table: which copies of the document exist, and which path the search must then
// return, relative to the root and written with forward slashes.
struct Layout {
    const char *name;
    bool beside;      // <root>/bin/KORVEX.html
    bool installed;   // <root>/share/varnholt/KORVEX.html
    const char *expected;
};

void touch(const std::filesystem::path &file)
{
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // search runs.
    std::ofstream(file) << "<html></html>";
}

} // namespace

TEST(ShellHelpLocation, BesideTheProgramFirstThenTheInstalledShareFolder)
{
    const Layout layouts[] = {
        {"build tree: beside the program", true, false, "bin/KORVEX.html"},
        {"installed: below share/varnholt of the prefix", false, true, "share/varnholt/KORVEX.html"},
        {"both: the one beside the program wins", true, true, "bin/KORVEX.html"},
        {"neither: named beside the program for the message", false, false, "bin/KORVEX.html"},
    };
    for (const Layout &layout : layouts) {
        SCOPED_TRACE(layout.name);
        // Constructed inside the loop because a document left from an earlier row would spoil the
        // later ones, above all the row with neither copy.
        testsupport::TemporaryFolder folder("varnholt-help");
        const std::filesystem::path &root = folder.path();
        std::filesystem::create_directories(root / "bin");
        if (layout.beside)
            touch(root / "bin" / "KORVEX.html");
        if (layout.installed)
            touch(root / "share" / "varnholt" / "KORVEX.html");

        // The search is given only the bin folder, so the installed copy has to be found through
        // its sibling, share.
        const std::filesystem::path found = findHelpFile(root / "bin", helpFileName);
        EXPECT_EQ(found, (root / layout.expected).make_preferred()) << testsupport::utf8(found);
    }
}
