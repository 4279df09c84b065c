// Run by the browser edition's build on the build machine: writes the numbers of page_protocol.h as the
// page's script names them (VH.event.Click, VH.key.Tab, ...), an emscripten JavaScript library, and
// stops the build where a script of the page names one that the header does not give.
//   write_page_numbers <output.js> [page scripts...]
#include "platform/web/page_protocol.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

namespace {

bool known(const std::string &group, const std::string &name)
{
    for (const platform::web::PageNumber &number : platform::web::pageNumbers)
        if (group == number.group && name == number.name)
            return true;
    return false;
}

// Every VH.<group>.<name> of a group of the header in the script that the header lacks, one message each.
int unknownNames(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "write_page_numbers: cannot read " << path << "\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::set<std::string> groups;
    for (const platform::web::PageNumber &number : platform::web::pageNumbers)
        groups.insert(number.group);
    int unknown = 0;
    static const std::regex use(R"(\bVH\.([A-Za-z]+)\.([A-Za-z_$][\w$]*))");
    for (auto at = std::sregex_iterator(text.begin(), text.end(), use); at != std::sregex_iterator(); ++at) {
        const std::string group = (*at)[1], name = (*at)[2];
        if (groups.count(group) && !known(group, name)) {
            std::cerr << path << ": VH." << group << "." << name << " is not in platform/web/page_protocol.h\n";
            ++unknown;
        }
    }
    return unknown;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: write_page_numbers <output.js> [page scripts...]\n";
        return 2;
    }
    int unknown = 0;
    for (int i = 2; i < argc; ++i)
        unknown += unknownNames(argv[i]);
    if (unknown)
        return 1;
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Written by the build from platform/web/page_protocol.h (tools/write_page_numbers.cpp).\n"
           "'use strict';\n"
           "mergeInto(LibraryManager.library, {\n"
           "  $vhNumbers: function (VH) {\n";
    std::string group;
    for (const platform::web::PageNumber &number : platform::web::pageNumbers) {
        if (number.group != group) {
            if (!group.empty())
                out << " };\n";
            group = number.group;
            out << "    VH." << group << " = {";
        } else {
            out << ",";
        }
        out << " " << number.name << ": " << number.value;
    }
    out << " };\n  },\n});\n";
    out.close();
    if (!out) {
        std::cerr << "write_page_numbers: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
