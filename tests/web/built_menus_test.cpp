// The menus the build wrote for the browser edition's main window (platform/web/menu_json.h) against the
// program's script as the page reads it: the same menus, item for item, so that a build that wrote them
// from another script, or left a stale copy, shows here.
#include "platform/web/menu_json.h"
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(BuiltMenus, AreTheMenusOfTheScriptTheProgramReads)
{
    const ResourceScript *script = programResources();
    ASSERT_NE(script, nullptr);
    ASSERT_FALSE(script->menus.empty());
    std::set<std::string> written;
    for (int i = 0; i < platform::web::builtMenuCount; ++i)
        written.insert(platform::web::builtMenus[i].name);
    EXPECT_EQ(written.size(), script->menus.size());
    for (const MenuTemplate &menu : script->menus) {
        const platform::web::BuiltMenu *found = nullptr;
        for (int i = 0; i < platform::web::builtMenuCount; ++i)
            if (menu.name == platform::web::builtMenus[i].name)
                found = &platform::web::builtMenus[i];
        ASSERT_NE(found, nullptr) << menu.name;
        EXPECT_EQ(found->json, platform::web::menuJson(menu)) << menu.name;
    }
}
