// Runs the standard resource compiler (Debian's mingw-w64 windres, preprocessed with cpp) on the
// program's resource script in a scratch folder and reads the binary .res file it writes back into
// the script reader's own template types, so the two readers can be held against each other.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "rcscript/resource_script.h"

namespace rt {

inline constexpr const char *kWindres = "x86_64-w64-mingw32-windres";

inline std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool onPath(const char *program)
{
    const char *path = std::getenv("PATH");
    if (!path)
        return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

inline std::filesystem::path sourceResources()
{
    return std::filesystem::path(VARNHOLT_SOURCE_DIR) / "resources";
}

// One resource of a .res file: type and name as an ordinal or an upper-case name.
struct RawResource {
    int typeOrdinal = -1;
    std::string typeName;
    int nameOrdinal = -1;
    std::string name;
    std::string data;
};

// Little-endian reader over a byte string; reading past the end sets failed and yields zeros.
struct ByteReader {
    std::string_view bytes;
    std::size_t pos = 0;
    bool failed = false;

    std::uint32_t take(int size)
    {
        if (pos + size > bytes.size()) {
            failed = true;
            pos = bytes.size();
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value |= std::uint32_t(std::uint8_t(bytes[pos + i])) << (8 * i);
        pos += size;
        return value;
    }
    std::uint16_t word() { return std::uint16_t(take(2)); }
    std::int16_t shortInt() { return std::int16_t(take(2)); }
    std::uint32_t dword() { return take(4); }
    void align4(std::size_t base = 0)
    {
        while ((pos - base) % 4 != 0 && pos < bytes.size())
            ++pos;
    }

    // A zero-terminated UTF-16 string, returned as UTF-8.
    std::string utf16()
    {
        std::string out;
        for (;;) {
            std::uint32_t unit = word();
            if (failed || unit == 0)
                return out;
            if (unit >= 0xD800 && unit < 0xDC00) {
                std::uint32_t low = word();
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            }
            if (unit < 0x80) {
                out += char(unit);
            } else if (unit < 0x800) {
                out += char(0xC0 | (unit >> 6));
                out += char(0x80 | (unit & 0x3F));
            } else if (unit < 0x10000) {
                out += char(0xE0 | (unit >> 12));
                out += char(0x80 | ((unit >> 6) & 0x3F));
                out += char(0x80 | (unit & 0x3F));
            } else {
                out += char(0xF0 | (unit >> 18));
                out += char(0x80 | ((unit >> 12) & 0x3F));
                out += char(0x80 | ((unit >> 6) & 0x3F));
                out += char(0x80 | (unit & 0x3F));
            }
        }
    }

    // A name-or-ordinal field: 0xFFFF and an ordinal, or a string. ordinal is -1 for a string.
    void nameOrOrdinal(int &ordinal, std::string &name)
    {
        std::size_t start = pos;
        if (word() == 0xFFFF) {
            ordinal = word();
            name.clear();
            return;
        }
        pos = start;
        ordinal = -1;
        name = utf16();
    }
};

inline std::vector<RawResource> splitRes(std::string_view bytes, std::string &error)
{
    std::vector<RawResource> out;
    ByteReader r{bytes};
    while (r.pos < bytes.size()) {
        std::size_t start = r.pos;
        std::uint32_t dataSize = r.dword();
        std::uint32_t headerSize = r.dword();
        RawResource res;
        r.nameOrOrdinal(res.typeOrdinal, res.typeName);
        r.nameOrOrdinal(res.nameOrdinal, res.name);
        if (r.failed || headerSize < 32 || start + headerSize + dataSize > bytes.size()) {
            error = "broken resource header at offset " + std::to_string(start);
            return {};
        }
        res.data = std::string(bytes.substr(start + headerSize, dataSize));
        r.pos = start + headerSize + dataSize;
        r.align4();
        if (!(dataSize == 0 && res.typeOrdinal == 0))   // the empty entry that opens a 32-bit .res
            out.push_back(std::move(res));
    }
    return out;
}

// The class of a dialog control: a name, or one of the predefined classes by its ordinal.
inline std::string controlClass(int ordinal, const std::string &name)
{
    switch (ordinal) {
    case -1: return name;
    case 0x80: return "BUTTON";
    case 0x81: return "EDIT";
    case 0x82: return "STATIC";
    case 0x83: return "LISTBOX";
    case 0x84: return "SCROLLBAR";
    case 0x85: return "COMBOBOX";
    default: return "#" + std::to_string(ordinal);
    }
}

// Reads a classic DLGTEMPLATE (as the DIALOG statement writes it) with its items.
inline bool decodeDialog(const RawResource &res, DialogTemplate &dialog, std::string &error)
{
    ByteReader r{res.data};
    dialog.name = res.name;
    dialog.style = r.dword();
    dialog.exStyle = r.dword();
    int count = r.word();
    dialog.x = r.shortInt();
    dialog.y = r.shortInt();
    dialog.width = r.shortInt();
    dialog.height = r.shortInt();
    int ordinal = 0;
    std::string text;
    r.nameOrOrdinal(ordinal, text);   // menu
    if (ordinal != -1 || !text.empty()) {
        error = dialog.name + ": names a menu";
        return false;
    }
    r.nameOrOrdinal(ordinal, dialog.className);
    if (ordinal != -1)
        dialog.className = "#" + std::to_string(ordinal);
    dialog.caption = r.utf16();
    if (dialog.style & 0x40) {   // DS_SETFONT
        dialog.fontSize = r.word();
        dialog.fontName = r.utf16();
    }
    for (int i = 0; i < count && !r.failed; ++i) {
        r.align4();
        ControlTemplate control;
        control.style = r.dword();
        control.exStyle = r.dword();
        control.x = r.shortInt();
        control.y = r.shortInt();
        control.width = r.shortInt();
        control.height = r.shortInt();
        control.id = r.shortInt();
        std::string className;
        r.nameOrOrdinal(ordinal, className);
        control.className = controlClass(ordinal, className);
        r.nameOrOrdinal(ordinal, control.text);
        if (ordinal != -1)
            control.text = "#" + std::to_string(ordinal);
        std::uint16_t extra = r.word();
        r.pos += extra;
        dialog.controls.push_back(std::move(control));
    }
    if (r.failed) {
        error = dialog.name + ": the template ends early";
        return false;
    }
    return true;
}

// Reads a classic menu template: MENUHEADER, then items with MF_POPUP (0x10), MF_END (0x80) and
// MF_HELP (0x4000) flags.
inline bool decodeMenuItems(ByteReader &r, std::vector<MenuItemTemplate> &items, int depth)
{
    for (;;) {
        if (r.failed || depth > 8)
            return false;
        std::uint16_t flags = r.word();
        MenuItemTemplate item;
        item.popup = flags & 0x10;
        item.help = flags & 0x4000;
        if (!item.popup)
            item.id = r.word();
        item.text = r.utf16();
        item.separator = !item.popup && ((flags & 0x800) || (item.id == 0 && item.text.empty()));
        if (item.popup && !decodeMenuItems(r, item.items, depth + 1))
            return false;
        items.push_back(std::move(item));
        if (flags & 0x80)
            return !r.failed;
    }
}

struct CompiledResources {
    std::string error;       // empty when the compiler ran and its output could be read
    ResourceScript script;   // dialogs and menus read back from the .res
    std::vector<RawResource> raw;
};

// Compiles the shipped script once per test process. nullopt when the compiler is not installed.
inline const std::optional<CompiledResources> &compiledResources()
{
    static const std::optional<CompiledResources> compiled = []() -> std::optional<CompiledResources> {
        if (!onPath(kWindres) || !onPath("cpp"))
            return std::nullopt;
        CompiledResources out;
        std::string pattern = (std::filesystem::temp_directory_path() / "varnholt-windres-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            out.error = "no scratch folder";
            return out;
        }
        const std::filesystem::path dir = pattern;
        for (const char *name : {"varnholt.rc", "resource_ids.h", "win_styles.h", "varnholt.ico"}) {
            std::error_code failed;
            std::filesystem::copy_file(sourceResources() / name, dir / name, failed);
            if (failed)
                out.error = std::string("cannot copy ") + name + ": " + failed.message();
        }
        const std::string command = "cd '" + dir.string() + "' && " + kWindres +
                                    " --preprocessor=cpp --preprocessor-arg=-P -i varnholt.rc -o out.res"
                                    " -O res > messages.txt 2>&1";
        const int status = out.error.empty() ? std::system(command.c_str()) : -1;
        const std::string res = readFile(dir / "out.res");
        if (!out.error.empty()) {
            // reported as it stands
        } else if (status != 0 || res.empty()) {
            out.error = "windres failed: " + readFile(dir / "messages.txt");
        } else {
            out.raw = splitRes(res, out.error);
            for (const RawResource &raw : out.raw) {
                if (!out.error.empty())
                    break;
                if (raw.typeOrdinal == 5) {
                    DialogTemplate dialog;
                    if (decodeDialog(raw, dialog, out.error))
                        out.script.dialogs.push_back(std::move(dialog));
                } else if (raw.typeOrdinal == 4) {
                    ByteReader r{raw.data};
                    MenuTemplate menu;
                    menu.name = raw.name;
                    if (r.dword() != 0 || !decodeMenuItems(r, menu.items, 0))
                        out.error = raw.name + ": broken menu template";
                    out.script.menus.push_back(std::move(menu));
                }
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        return out;
    }();
    return compiled;
}

}   // namespace rt
