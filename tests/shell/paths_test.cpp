// The data sheet's place: the current directory and "waffe.txt", one separator between them also where
// the directory is the root of the file system or of a drive.
#include "shell/shell.h"

#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(ShellPaths, TheDataSheetLiesInTheCurrentDirectory)
{
    namespace fs = std::filesystem;
    testsupport::TemporaryFolder folder("varnholt-paths");
    const fs::path before = fs::current_path();
    struct Row {
        const char *name;
        fs::path directory;
    };
    const Row rows[] = {
        {"an ordinary folder", folder.path()},
        {"the root", folder.path().root_path()},   // "/" or "C:\"
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        fs::current_path(row.directory);
        // The system names its root with the separator ("/", "C:\"), every other folder without one.
        const std::string directory = testsupport::utf8(fs::current_path());
        const bool endsInSeparator = directory.back() == '/' || directory.back() == '\\';
        EXPECT_EQ(endsInSeparator, row.directory == row.directory.root_path()) << directory;
        const std::string separator(1, static_cast<char>(fs::path::preferred_separator));
        EXPECT_EQ(DataSheetDisplayName("waffe.txt"), directory + (endsInSeparator ? "" : separator) + "waffe.txt");
    }
    fs::current_path(before);
}
