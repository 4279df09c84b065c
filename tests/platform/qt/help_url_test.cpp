// The help document's file: URL, as the Qt backend hands it to the desktop's opener: it survives any
// byte of a folder name.
#include "platform/qt/file_url.h"

#include <gtest/gtest.h>

TEST(QtHelpUrl, EncodesEverythingButTheSafeCharacters)
{
    struct Row {
        const char *name;
        const char *path;
        const char *fragment;
        const char *expected;
    };
    const Row rows[] = {
        {"plain path with a fragment", "/opt/varnholt/KORVEX.html", "topic1",
         "file:///opt/varnholt/KORVEX.html#topic1"},
        {"no fragment", "/a/b.html", "", "file:///a/b.html"},
        {"blank, hash, percent and question mark", "/a b/#1/%/?.html", "topic1",
         "file:///a%20b/%231/%25/%3F.html#topic1"},
        {"quotes, semicolon and shell syntax", "/x'\";$(y)", "", "file:///x%27%22%3B%24%28y%29"},
        {"UTF-8 letters byte by byte", "/Größe", "", "file:///Gr%C3%B6%C3%9Fe"},
        {"a byte that is no UTF-8, and a backslash, which is a letter of a name here", "/lat\xE4n\\x", "",
         "file:///lat%E4n%5Cx"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::fileUrl(row.path, row.fragment), row.expected);
    }
}
