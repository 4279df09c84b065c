// The shipped resource files themselves: the icon's format, and the copies embedded into the program.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/resources/compiled_resources.h"
#include "resources/embedded_files.h"

namespace {

// varnholt.ico: one icon group. Its first image is the 64x64 one in 16 colours (4 bits per pixel with a
// 16-colour palette, a bitmap of twice the height: colour rows, then the AND mask); beside it the same
// picture at 16, 32 and 48 pixels (32-bit with alpha) and 256 (PNG). Every bitmap shows a picture
// on a transparent background: the corners are transparent, the centre is not.
TEST(ResourceFiles, IconGroupHoldsThe16ColourImageAndTheSmoothSizesOnATransparentBackground)
{
    const std::string ico = rt::readFile(rt::sourceResources() / "varnholt.ico");
    rt::ByteReader r{ico};
    EXPECT_EQ(r.word(), 0);
    EXPECT_EQ(r.word(), 1);   // an icon, not a cursor
    const int count = r.word();
    struct Entry {
        int size, colours, bits;
        std::uint32_t length, offset;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        Entry e{};
        e.size = int(r.take(1));
        EXPECT_EQ(r.take(1), std::uint32_t(e.size));   // square
        e.size = e.size ? e.size : 256;                // 0 stands for 256
        e.colours = int(r.take(1));
        r.take(1);
        EXPECT_EQ(r.word(), 1);   // planes
        e.bits = r.word();
        e.length = r.dword();
        e.offset = r.dword();
        ASSERT_FALSE(r.failed);
        ASSERT_LE(std::size_t(e.offset) + e.length, ico.size());
        entries.push_back(e);
    }
    std::vector<int> sizes;
    for (const Entry &e : entries)
        sizes.push_back(e.size);
    EXPECT_EQ(sizes, (std::vector<int>{64, 16, 32, 48, 256}));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].colours, 16);
    EXPECT_EQ(entries[0].bits, 4);
    EXPECT_EQ(entries[0].length, 40u + 16 * 4 + 64 * 64 / 2 + 64 * 64 / 8);

    for (const Entry &e : entries) {
        SCOPED_TRACE(e.size);
        const std::string_view image = std::string_view(ico).substr(e.offset, e.length);
        if (e.size == 256) {
            ASSERT_GT(image.size(), 26u);
            EXPECT_EQ(image.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
            EXPECT_EQ(image.substr(12, 4), "IHDR");
            EXPECT_EQ(std::uint8_t(image[19]), 0u);      // width 256, big-endian
            EXPECT_EQ(std::uint8_t(image[18]), 1u);
            EXPECT_EQ(std::uint8_t(image[25]), 6u);      // red, green, blue and alpha
            continue;
        }
        rt::ByteReader b{image};
        EXPECT_EQ(b.dword(), 40u);
        EXPECT_EQ(b.dword(), std::uint32_t(e.size));
        EXPECT_EQ(b.dword(), std::uint32_t(2 * e.size));   // colour rows and mask rows
        EXPECT_EQ(b.word(), 1);
        EXPECT_EQ(b.word(), e.bits);
        EXPECT_EQ(b.dword(), 0u);                          // uncompressed
        const int n = e.size;
        const std::size_t palette = e.bits == 4 ? 16 * 4 : 0;
        const std::size_t colourBytes = std::size_t(n) * n * e.bits / 8;
        const std::size_t maskStride = std::size_t((n + 31) / 32) * 4;
        ASSERT_EQ(image.size(), 40 + palette + colourBytes + maskStride * n);
        const std::string_view colours = image.substr(40 + palette, colourBytes);
        const std::string_view mask = image.substr(40 + palette + colourBytes);
        // Rows are stored bottom first; (x, y) counts from the top left.
        auto transparent = [&](int x, int y) {
            const int row = n - 1 - y;
            const bool masked = (std::uint8_t(mask[row * maskStride + x / 8]) >> (7 - x % 8)) & 1;
            if (e.bits == 32) {
                EXPECT_EQ(masked, std::uint8_t(colours[(std::size_t(row) * n + x) * 4 + 3]) == 0) << x << "," << y;
            }
            return masked;
        };
        for (const auto &[x, y] : {std::pair{0, 0}, std::pair{n - 1, 0}, std::pair{0, n - 1}, std::pair{n - 1, n - 1},
                                   std::pair{1, 1}, std::pair{n - 2, 1}})
            EXPECT_TRUE(transparent(x, y)) << "corner " << x << "," << y;
        EXPECT_FALSE(transparent(n / 2, n / 2));
        EXPECT_FALSE(transparent(n / 2, n / 8)) << "the picture reaches near the edge";
        if (e.bits == 4) {
            std::set<int> used;
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    if (transparent(x, y))
                        continue;
                    const std::uint8_t pair = std::uint8_t(colours[(n - 1 - y) * (n / 2) + x / 2]);
                    used.insert(x % 2 ? pair & 0xF : pair >> 4);
                }
            EXPECT_GE(used.size(), 4u) << "a picture, not a plain disc";
        }
    }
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
