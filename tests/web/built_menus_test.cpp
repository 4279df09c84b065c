// The menus the build wrote for the browser edition's main window (platform/web/menu_json.h) against the
// program's script as the page reads it: the same menus, item for item, so that a build that wrote them
// from another script, or left a stale copy, shows here.
#include "platform/web/menu_json.h"
#include "resources/program_resources.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <set>
#include <string>

namespace {

// The text the page's own JSON.parse reads out of json, in UTF-8; "(not JSON)" where it fails.
EM_JS(char *, parsedByThePage, (const char *json), {
    let text;
    try {
        text = JSON.parse(UTF8ToString(json));
    } catch (error) {
        text = "(not JSON)";
    }
    const size = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});

} // namespace

// Every text the page is handed as JSON (menus, the seam's requests) comes back from JSON.parse as it was.
TEST(BuiltMenus, TheirTextsAreJsonThatThePageReadsBackUnchanged)
{
    const struct {
        const char *name;
        std::string text;
    } cases[] = {
        {"plain with an access key", "&Neue Waffe"},
        {"quotes and backslashes", "\"Ende\" \\ C:\\Varnholt"},
        {"a tab before an accelerator", "&Hilfe\tF1"},
        {"other control characters", "a\x01" "b\x1f" "\nc\r"},
        {"UTF-8 beyond ASCII", "Über Rückstoß"},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        char *parsed = parsedByThePage(platform::web::jsonText(row.text).c_str());
        EXPECT_EQ(std::string(parsed), row.text);
        std::free(parsed);
    }
}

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
