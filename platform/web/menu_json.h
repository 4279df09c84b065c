// A menu of the resource script as the page builds it (page/menu.js):
// [{text, help, items: [{text, id} | {separator}]}].
// The build writes the program's menus in this form with the native reader (tools/write_menus.cpp), so that
// the main window's menu bar needs no read of the script in the browser.
#pragma once

#include "rcscript/resource_script.h"

#include <string>

namespace platform::web {

// A UTF-8 text as a JSON string: quotes and backslashes escaped, control characters as \u00XX, every other
// byte as it is. The one escaper of the page's JSON (the menus, the test seam's requests).
inline std::string jsonText(const std::string &text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            out += std::string("\\u00") + hex[byte >> 4] + hex[byte & 0xF];
            continue;
        }
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

inline std::string menuJson(const MenuTemplate &menu)
{
    std::string out = "[";
    for (const MenuItemTemplate &popup : menu.items) {
        if (out.size() > 1)
            out += ",";
        out += "{\"text\":" + jsonText(popup.text) + ",\"help\":" + (popup.help ? "true" : "false") + ",\"items\":[";
        bool first = true;
        for (const MenuItemTemplate &item : popup.items) {
            out += first ? "" : ",";
            first = false;
            out += item.separator ? std::string("{\"separator\":true}")
                                  : "{\"text\":" + jsonText(item.text) + ",\"id\":" + std::to_string(item.id) + "}";
        }
        out += "]}";
    }
    return out + "]";
}

// The program's menus as the build wrote them (menus.cpp in the build tree): name and menuJson.
struct BuiltMenu {
    const char *name;
    const char *json;
};
extern const BuiltMenu builtMenus[];
extern const int builtMenuCount;

} // namespace platform::web
