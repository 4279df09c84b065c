// The resource script compiled by the standard resource compiler: it must accept the script, and what
// it writes must be the dialogs, menu and icon the program's users are meant to see.
#include <gtest/gtest.h>

#include "tests/resources/compiled_resources.h"
#include "tests/resources/dialog_tables.h"

namespace {

const rt::CompiledResources *compiledOrSkip()
{
    const std::optional<rt::CompiledResources> &compiled = rt::compiledResources();
    return compiled ? &*compiled : nullptr;
}

TEST(CompiledResources, DialogsMatchTheTemplates)
{
    const rt::CompiledResources *compiled = compiledOrSkip();
    if (!compiled) {
        GTEST_SKIP() << rt::kWindres << " or cpp is not installed";
    }
    ASSERT_EQ(compiled->error, "");
    rt::expectDialogsMatchTable(compiled->script, false);
    rt::expectRadioGroups(compiled->script);
}

TEST(CompiledResources, MenuMatchesTheTable)
{
    const rt::CompiledResources *compiled = compiledOrSkip();
    if (!compiled) {
        GTEST_SKIP() << rt::kWindres << " or cpp is not installed";
    }
    ASSERT_EQ(compiled->error, "");
    ASSERT_EQ(compiled->script.menus.size(), 1u);
    EXPECT_EQ(compiled->script.menus[0].name, "MENU");   // the compiler stores names in capitals
    rt::expectMenuMatchesTable(compiled->script.menus[0]);
}

// The icon group ICON_1 names one 64x64 image in 16 colours, and that image is the shipped file's.
TEST(CompiledResources, IconIsTheShippedImage)
{
    const rt::CompiledResources *compiled = compiledOrSkip();
    if (!compiled) {
        GTEST_SKIP() << rt::kWindres << " or cpp is not installed";
    }
    ASSERT_EQ(compiled->error, "");
    const rt::RawResource *group = nullptr;
    for (const rt::RawResource &raw : compiled->raw)
        if (raw.typeOrdinal == 14)
            group = &raw;
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name, "ICON_1");
    // The group directory lists the file's images in the file's order, each compiled as it stands.
    const std::string file = rt::readFile(rt::sourceResources() / "varnholt.ico");
    rt::ByteReader f{file};
    rt::ByteReader r{group->data};
    EXPECT_EQ(r.word(), 0);   // reserved
    EXPECT_EQ(r.word(), 1);   // icons
    f.word();
    f.word();
    const int count = f.word();
    ASSERT_EQ(r.word(), count);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        for (int field = 0; field < 4; ++field)   // width, height, colours, reserved
            EXPECT_EQ(r.take(1), f.take(1));
        EXPECT_EQ(r.word(), f.word());            // planes
        EXPECT_EQ(r.word(), f.word());            // bits per pixel
        const std::uint32_t size = r.dword();
        EXPECT_EQ(size, f.dword());
        const std::uint32_t offset = f.dword();
        const int imageId = r.word();
        ASSERT_FALSE(r.failed || f.failed);
        ASSERT_LE(std::size_t(offset) + size, file.size());
        const rt::RawResource *image = nullptr;
        for (const rt::RawResource &raw : compiled->raw)
            if (raw.typeOrdinal == 3 && raw.nameOrdinal == imageId)
                image = &raw;
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->data == file.substr(offset, size)) << "the compiled image differs from varnholt.ico";
    }
}

}   // namespace
