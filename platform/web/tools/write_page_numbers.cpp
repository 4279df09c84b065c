// Run by the browser edition's build on the build machine: writes the numbers of page_protocol.h as the
// page's script names them (VH.event.Click, VH.key.Tab, ...), an emscripten JavaScript library.
//   write_page_numbers <output.js>
#include "platform/web/page_protocol.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: write_page_numbers <output.js>\n";
        return 2;
    }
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
