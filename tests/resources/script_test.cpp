// The shipped resource script as the program's own reader sees it: it parses, its dialogs and menu are
// the ones the program's users are meant to see, and the reader agrees with the standard resource
// compiler on every dialog and control.
#include <gtest/gtest.h>

#include "core/weapon_classes.h"
#include "resources/embedded_files.h"
#include "resources/program_resources.h"
#include "tests/resources/compiled_resources.h"
#include "tests/resources/dialog_tables.h"

namespace {

const ResourceScript *shippedScript()
{
    ParseError error;
    const ResourceScript *script = programResources(&error);
    EXPECT_NE(script, nullptr) << error.file << ":" << error.line << ": " << error.reason;
    return script;
}

TEST(ShippedScript, DialogsMatchTheTemplates)
{
    const ResourceScript *script = shippedScript();
    ASSERT_NE(script, nullptr);
    rt::expectDialogsMatchTable(*script, true);
}

TEST(ShippedScript, RadioGroupsAreTheNamedOnes)
{
    const ResourceScript *script = shippedScript();
    ASSERT_NE(script, nullptr);
    rt::expectRadioGroups(*script);
}

TEST(ShippedScript, MenuAndIcon)
{
    const ResourceScript *script = shippedScript();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->menus.size(), 1u);
    const MenuTemplate *menu = script->menu("Menu");
    ASSERT_NE(menu, nullptr);
    rt::expectMenuMatchesTable(*menu);
    ASSERT_EQ(script->icons.size(), 1u);
    EXPECT_EQ(script->icons[0].name, "ICON_1");
    EXPECT_EQ(script->icons[0].file, "varnholt.ico");
}

// The class table is the one source of the new designs' commands: the menu's "Neue &Waffe" must list
// its classes' commands in order, and nothing else (the items' texts stand in the menu table).
TEST(ShippedScript, TheNewWeaponMenuIsTheClassTable)
{
    const ResourceScript *script = shippedScript();
    ASSERT_NE(script, nullptr);
    const MenuTemplate *menu = script->menu("Menu");
    ASSERT_NE(menu, nullptr);
    std::vector<int> items;
    for (const MenuItemTemplate &popup : menu->items)
        if (popup.text == "Neue &Waffe")
            for (const MenuItemTemplate &item : popup.items)
                if (!item.separator)
                    items.push_back(item.id);
    std::vector<int> classes;
    for (int c = 1; c <= weaponClassCount; ++c)
        classes.push_back(classTemplate(c).menuId);
    EXPECT_EQ(items, classes);
}

// Both readers of the one script must give the same templates, control for control, beyond what the
// tables spell out.
TEST(ShippedScript, ReaderAgreesWithTheResourceCompiler)
{
    const std::optional<rt::CompiledResources> &compiled = rt::compiledResources();
    if (!compiled) {
        GTEST_SKIP() << rt::kWindres << " or cpp is not installed";
    }
    ASSERT_EQ(compiled->error, "");
    const ResourceScript *script = shippedScript();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->dialogs.size(), compiled->script.dialogs.size());
    for (const DialogTemplate &ours : script->dialogs) {
        SCOPED_TRACE(ours.name);
        const DialogTemplate *found = rt::findDialog(compiled->script, ours.name);   // it sorts by name
        ASSERT_NE(found, nullptr);
        const DialogTemplate &theirs = *found;
        EXPECT_EQ(ours.style, theirs.style);
        EXPECT_EQ(ours.exStyle, theirs.exStyle);
        EXPECT_EQ(ours.caption, theirs.caption);
        EXPECT_TRUE(rt::sameName(ours.className, theirs.className, false)) << theirs.className;
        EXPECT_EQ(std::vector<int>({ours.x, ours.y, ours.width, ours.height}),
                  std::vector<int>({theirs.x, theirs.y, theirs.width, theirs.height}));
        ASSERT_EQ(ours.controls.size(), theirs.controls.size());
        for (std::size_t c = 0; c < ours.controls.size(); ++c) {
            const ControlTemplate &a = ours.controls[c];
            const ControlTemplate &b = theirs.controls[c];
            SCOPED_TRACE("control " + std::to_string(c) + " at line " + std::to_string(a.line));
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.style, b.style) << std::hex << "ours 0x" << a.style << ", compiler's 0x" << b.style;
            EXPECT_EQ(a.exStyle, b.exStyle);
            EXPECT_EQ(a.text, b.text);
            EXPECT_TRUE(rt::sameName(a.className, b.className, false)) << a.className << " / " << b.className;
            EXPECT_EQ(std::vector<int>({a.x, a.y, a.width, a.height}),
                      std::vector<int>({b.x, b.y, b.width, b.height}));
        }
    }
}

TEST(ShippedScript, ProgramResourcesParseOnceOrSayWhy)
{
    if (embeddedFile("varnholt.rc").empty())
        GTEST_SKIP() << "the program's script is not embedded in this build";
    ParseError error;
    const ResourceScript *first = programResources(&error);
    ASSERT_NE(first, nullptr) << error.file << ":" << error.line << ": " << error.reason;
    EXPECT_EQ(programResources(), first);
    EXPECT_FALSE(first->dialogs.empty());

    // The quick read for the main window holds the same menus and icons, and no dialog.
    const ResourceScript *menus = programMenus(&error);
    ASSERT_NE(menus, nullptr) << error.file << ":" << error.line << ": " << error.reason;
    EXPECT_EQ(programMenus(), menus);
    EXPECT_TRUE(menus->dialogs.empty());
    ASSERT_EQ(menus->menus.size(), first->menus.size());
    for (std::size_t m = 0; m < first->menus.size(); ++m) {
        const std::vector<MenuItemTemplate> &whole = first->menus[m].items;
        const std::vector<MenuItemTemplate> &quick = menus->menus[m].items;
        EXPECT_EQ(menus->menus[m].name, first->menus[m].name);
        ASSERT_EQ(quick.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(quick[i].text, whole[i].text);
            ASSERT_EQ(quick[i].items.size(), whole[i].items.size());
            for (std::size_t j = 0; j < whole[i].items.size(); ++j) {
                EXPECT_EQ(quick[i].items[j].text, whole[i].items[j].text);
                EXPECT_EQ(quick[i].items[j].id, whole[i].items[j].id);
            }
        }
    }
    ASSERT_EQ(menus->icons.size(), first->icons.size());
    for (std::size_t i = 0; i < first->icons.size(); ++i)
        EXPECT_EQ(menus->icons[i].file, first->icons[i].file);
}

}   // namespace
