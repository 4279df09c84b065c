// The shipped resource files themselves: the icon's format, and the copies embedded into the program.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "tests/resources/compiled_resources.h"
#include "resources/embedded_files.h"

namespace {

// varnholt.ico: one 64x64 image, 4 bits per pixel with a 16-colour palette, as a bitmap of twice the
// height (colour rows, then the AND mask), with something drawn on it.
TEST(ResourceFiles, IconIsOne64x64ImageIn16Colours)
{
    const std::string ico = rt::readFile(rt::sourceResources() / "varnholt.ico");
    const std::size_t header = 6 + 16, info = 40, palette = 16 * 4, colours = 64 * 64 / 2, mask = 64 * 64 / 8;
    ASSERT_EQ(ico.size(), header + info + palette + colours + mask);
    rt::ByteReader r{ico};
    EXPECT_EQ(r.word(), 0);
    EXPECT_EQ(r.word(), 1);   // an icon, not a cursor
    EXPECT_EQ(r.word(), 1);   // one image
    EXPECT_EQ(r.take(1), 64u);
    EXPECT_EQ(r.take(1), 64u);
    EXPECT_EQ(r.take(1), 16u);
    EXPECT_EQ(r.take(1), 0u);
    EXPECT_EQ(r.word(), 1);
    EXPECT_EQ(r.word(), 4);
    EXPECT_EQ(r.dword(), ico.size() - header);
    EXPECT_EQ(r.dword(), header);
    EXPECT_EQ(r.dword(), info);
    EXPECT_EQ(r.dword(), 64u);
    EXPECT_EQ(r.dword(), 128u);   // colour rows and mask rows
    EXPECT_EQ(r.word(), 1);
    EXPECT_EQ(r.word(), 4);
    EXPECT_EQ(r.dword(), 0u);     // uncompressed

    const std::string_view pixels = std::string_view(ico).substr(header + info + palette, colours);
    const std::string_view andMask = std::string_view(ico).substr(header + info + palette + colours);
    std::set<int> used;
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if ((std::uint8_t(andMask[y * 8 + x / 8]) >> (7 - x % 8)) & 1)
                continue;
            ++opaque;
            const std::uint8_t pair = std::uint8_t(pixels[y * 32 + x / 2]);
            used.insert(x % 2 ? pair & 0xF : pair >> 4);
        }
    EXPECT_GT(opaque, 64 * 64 * 9 / 10) << "the picture should fill the icon";
    EXPECT_GE(used.size(), 4u) << "a picture, not a plain square";
}

TEST(ResourceFiles, EmbeddedCopiesAreTheShippedFiles)
{
    for (const char *name : {"varnholt.rc", "resource_ids.h", "win_styles.h", "varnholt.ico"}) {
        SCOPED_TRACE(name);
        const std::string file = rt::readFile(rt::sourceResources() / name);
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(embeddedFile(name) == file);
    }
}

}   // namespace
