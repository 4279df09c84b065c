// The data sheet's and the help document's places on Windows: one separator between folder and name
// ('\' or '/' already there counts), and the help document's file: URL with the drive and forward slashes.
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <string>

// The table holds a folder with no separator, folders ending in either kind, and no folder at all,
// where the bare name must come back without a leading separator that would make it a path from
// the root.
TEST(ShellPaths, JoinPutsExactlyOneSeparatorBetweenFolderAndName)
{
    struct Row {
        const char *name;
        const char *directory;
        const char *expected;
    };
    const Row rows[] = {
        {"root of a drive", "C:\\", "C:\\waffe.txt"},
        {"ordinary folder", "C:\\Users\\sl", "C:\\Users\\sl\\waffe.txt"},
        {"folder that already ends in a separator", "C:\\Users\\sl\\", "C:\\Users\\sl\\waffe.txt"},
        {"folder that ends in a forward slash", "C:/Users/sl/", "C:/Users/sl/waffe.txt"},
        {"a share of the network", "\\\\server\\spiele", "\\\\server\\spiele\\waffe.txt"},
        {"what a command line takes apart, and letters beyond code page 1252", "C:\\Users\\Jürgen & Co 100% ^ Ω",
         "C:\\Users\\Jürgen & Co 100% ^ Ω\\waffe.txt"},
        {"no folder at all", "", "waffe.txt"},
    };
    for (const Row &row : rows) {
        // The row's name goes into the failure text, and EXPECT_EQ lets the remaining rows run.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(joinPath(row.directory, "waffe.txt"), row.expected);
    }
}

TEST(ShellPaths, FileUrlEncodesEverythingButTheSafeCharacters)
{
    // An empty fragment stands for no topic: the expected URL then has no '#' at its end.
    struct Row {
        const char *name;
        const char *path;
        const char *fragment;
        const char *expected;
    };
    // The colon after the drive and the dot stay as they are, while a '#' inside a folder name
    // becomes %23, so it cannot be taken for the start of the fragment. Letters beyond ASCII are
    // escaped per UTF-8 byte: Ω is CE A9 and gives %CE%A9.
    const Row rows[] = {
        {"a drive, backslashes and a fragment", "C:\\Programme\\Varnholt\\KORVEX.html", "topic1",
         "file:///C:/Programme/Varnholt/KORVEX.html#topic1"},
        {"blank, hash, percent, caret and ampersand", "C:\\a b\\#1\\%\\^&.html", "",
         "file:///C:/a%20b/%231/%25/%5E%26.html"},
        {"UTF-8 letters byte by byte", "C:\\Jürgen\\Ω", "", "file:///C:/J%C3%BCrgen/%CE%A9"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fileUrl(row.path, row.fragment), row.expected);
    }
}
