// Run by the browser edition's build on the build machine: reads the program's resource script with the
// native reader (its dialogs skipped, as the main window needs only the menus) and writes the C++ source
// of the table builtMenus, each menu as the page builds it. A script that does not parse stops the build.
//   write_menus <folder of varnholt.rc and its headers> <output.cpp>
#include "platform/web/menu_json.h"
#include "resources/embedded_files.h"
#include "resources/program_resources.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>

namespace {

std::string folder;

} // namespace

// The script and its headers, from the sources in place of the program's embedded copies.
std::string_view embeddedFile(std::string_view name)
{
    static std::map<std::string, std::string, std::less<>> files;
    if (const auto found = files.find(name); found != files.end())
        return found->second;
    std::ifstream in(folder + "/" + std::string(name), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return files.emplace(std::string(name), std::move(bytes)).first->second;
}

using platform::web::menuJson;

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: write_menus <resources folder> <output.cpp>\n";
        return 2;
    }
    folder = argv[1];
    ParseError error;
    const ResourceScript *script = programMenus(&error);
    if (!script) {
        std::cerr << error.file << ":" << error.line << ": " << error.reason << "\n";
        return 1;
    }
    std::string out = "// Written by platform/web/tools/write_menus from varnholt.rc.\n"
                      "#include \"platform/web/menu_json.h\"\n\nnamespace platform::web {\n\n"
                      "const BuiltMenu builtMenus[] = {\n";
    for (const MenuTemplate &menu : script->menus) {
        const std::string json = menuJson(menu);
        if (json.find(")vh\"") != std::string::npos || menu.name.find_first_of("\"\\") != std::string::npos) {
            std::cerr << "write_menus: menu " << menu.name << " cannot be written as a raw string\n";
            return 1;
        }
        out += "    {\"" + menu.name + "\", R\"vh(" + json + ")vh\"},\n";
    }
    out += "    {nullptr, nullptr}};\nconst int builtMenuCount = " + std::to_string(script->menus.size()) +
           ";\n\n} // namespace platform::web\n";
    std::ofstream file(argv[2], std::ios::binary);
    file << out;
    return file.good() ? 0 : 1;
}
