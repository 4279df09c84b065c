// Fuzz target of the resource-script reader: any bytes as a script. The reader must neither crash nor
// hang, and must give either templates or an error that names a file and a line of at least 1.
#include "rcscript/resource_script.h"
#include "resources/embedded_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkItems(const std::vector<MenuItemTemplate> &items)
{
    for (const MenuItemTemplate &item : items) {
        check(!(item.separator && item.popup));
        check(item.popup || item.items.empty());
        checkItems(item.items);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    // The program's own headers, and the input itself under a second name, so that includes (also of
    // a file including itself) are read as well.
    const IncludeResolver includes = [text](std::string_view name) -> std::optional<std::string> {
        if (name == "self.rc")
            return std::string(text);
        if (name == "resource_ids.h" || name == "win_styles.h") {
            const std::string_view bytes = embeddedFile(name);
            if (!bytes.empty())
                return std::string(bytes);
        }
        return std::nullopt;
    };
    ResourceScript script;
    ParseError error;
    if (parseResourceScript(text, "fuzz.rc", includes, script, error)) {
        for (const DialogTemplate &dialog : script.dialogs) {
            check(dialog.line >= 1);
            check(script.dialog(dialog.name) == &dialog);   // names are unique
            for (const ControlTemplate &control : dialog.controls)
                check(control.line >= 1);
        }
        for (const MenuTemplate &menu : script.menus)
            checkItems(menu.items);
    } else {
        check(error.line >= 1);
        check(!error.file.empty());
        check(!error.reason.empty());
        check(script.dialogs.empty() && script.menus.empty() && script.icons.empty());
    }
    return 0;
}
