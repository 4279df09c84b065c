// The data sheet's and the help document's places on POSIX systems: one separator between folder and
// name, and the help document's file: URL that survives any character of a folder name.
#include "shell/shell.h"

#include <gtest/gtest.h>

#include <string>

// A separator is added only when the folder is not empty and does not already end in one. With an
// empty folder the name stays relative: a separator there would turn "waffe.txt" into
// "/waffe.txt", a file in the root.
TEST(ShellPaths, JoinPutsExactlyOneSeparatorBetweenFolderAndName)
{
    struct Row {
        const char *name;
        const char *directory;
        const char *expected;
    };
    const Row rows[] = {
        {"root of the file system", "/", "/waffe.txt"},
        {"ordinary folder", "/home/sl", "/home/sl/waffe.txt"},
        {"folder that already ends in a separator", "/home/sl/", "/home/sl/waffe.txt"},
        {"blanks and letters beyond ASCII", "/tmp/Größe Ä", "/tmp/Größe Ä/waffe.txt"},
        {"no folder at all", "", "waffe.txt"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(joinPath(row.directory, "waffe.txt"), row.expected);
    }
}

// The path's slashes stay as they are, and the fragment follows a plain '#', which is left out
// when the fragment is empty. A '#' within the path has to become %23, or the rest of the path
// would be read as the fragment.
TEST(ShellPaths, FileUrlEncodesEverythingButTheSafeCharacters)
{
    struct Row {
        const char *name;
        const char *path;
        const char *fragment;
        const char *expected;
    };
    // Escapes are made per byte and not per letter: "ö" is the two bytes C3 B6 in UTF-8 and
    // becomes %C3%B6.
    const Row rows[] = {
        {"plain path with a fragment", "/opt/varnholt/KORVEX.html", "topic1",
         "file:///opt/varnholt/KORVEX.html#topic1"},
        {"no fragment", "/a/b.html", "", "file:///a/b.html"},
        {"blank, hash, percent and question mark", "/a b/#1/%/?.html", "topic1",
         "file:///a%20b/%231/%25/%3F.html#topic1"},
        {"quotes, semicolon and shell syntax", "/x'\";$(y)", "", "file:///x%27%22%3B%24%28y%29"},
        {"UTF-8 letters byte by byte", "/Größe", "", "file:///Gr%C3%B6%C3%9Fe"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fileUrl(row.path, row.fragment), row.expected);
    }
}
