// The page's stand-ins for the system: the site's storage is the program's folder (the stored sheets are
// put into it before the program takes its first event), the editor is a window of the page with the
// sheet's text and its download, the help opens in a new tab, and there is no terminal and no other
// program.
#include "platform/web/web_p.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

EM_JS(void, pageEditor, (const unsigned char *bytes, int size), {
    VH.editor(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(int, pageOpenTab, (const char *url), {
    const tab = window.open(UTF8ToString(url), "_blank");
    if (!tab)
        return 0;
    tab.opener = null;
    return 1;
});

// The folder of the site's files as the program sees it, made when it is first asked for: the help
// document, which is the site's own file beside the page, lies there.
const std::filesystem::path &siteFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made = "/Varnholt";
        std::error_code error;
        std::filesystem::create_directories(made, error);
        if (std::FILE *help = std::fopen((made / "KORVEX.html").c_str(), "wb"))
            std::fclose(help);
        return made;
    }();
    return folder;
}

// The sheets the site's storage keeps (the keys are "varnholt:" and the file's path, the values one
// character per byte; core/sheet_file_web.cpp writes them), one at a time: the index-th one's path and
// bytes, in memory the caller frees. 0 past the last one, and in a window that may not read the storage.
EM_JS(int, pageStoredFile, (int index, char **path, unsigned char **bytes, int *size), {
    try {
        const storage = window.localStorage;
        const keys = [];
        for (let i = 0; i < storage.length; ++i)
            if (storage.key(i).startsWith("varnholt:/"))
                keys.push(storage.key(i));
        if (index >= keys.length)
            return 0;
        const value = storage.getItem(keys[index]);
        const at = _malloc(value.length + 1);
        for (let i = 0; i < value.length; ++i)
            HEAPU8[at + i] = value.charCodeAt(i) & 0xFF;
        HEAPU32[bytes >> 2] = at;
        HEAP32[size >> 2] = value.length;
        const name = keys[index].substring("varnholt:".length);
        const length = lengthBytesUTF8(name) + 1;
        HEAPU32[path >> 2] = _malloc(length);
        stringToUTF8(name, HEAPU32[path >> 2], length);
        return 1;
    } catch (error) {
        return 0;
    }
});

} // namespace

// The site's folder and the stored sheets, where they were written: filled once the main window is drawn,
// before the program takes its first event, so that "Letzte Waffe anzeigen" finds the last sheet after a
// reload or a new visit.
void platform::web::fillSiteFolder()
{
    static bool filled = false;
    if (filled)
        return;
    filled = true;
    char *path = nullptr;
    unsigned char *bytes = nullptr;
    int size = 0;
    std::error_code error;
    for (int index = 0; pageStoredFile(index, &path, &bytes, &size); ++index) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        if (std::FILE *file = std::fopen(path, "wb")) {
            std::fwrite(bytes, 1, static_cast<std::size_t>(size), file);
            std::fclose(file);
        }
        std::free(path);
        std::free(bytes);
    }
}

namespace {


} // namespace

std::filesystem::path GetCurrentDirectory()
{
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::filesystem::path("/") : current;
}

std::filesystem::path GetProgramDirectory() { return siteFolder(); }

bool OpenInTextEditor(Handle, const std::filesystem::path &path, OpenFailed, std::string *reason)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (reason)
            *reason = "Die Datei kann nicht gelesen werden";
        return false;
    }
    std::string bytes;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    std::fclose(file);
    pageEditor(reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
    return true;
}

bool OpenHelpDocument(Handle, const std::filesystem::path &document, const std::string &topic, OpenFailed,
                      std::string *reason)
{
    // The document is the site's own file of that name, beside the page.
    std::string url = document.filename().string();
    if (!topic.empty())
        url += "#" + topic;
    if (pageOpenTab(url.c_str()))
        return true;
    if (reason)
        *reason = "Der Browser hat das neue Fenster nicht geöffnet";
    return false;
}

TerminalWrite WriteToTerminal(const std::string &) { return TerminalWrite::NoTerminal; }

bool StartProgram(const std::string &, const std::vector<std::string> &, std::string *reason)
{
    if (reason)
        *reason = "Im Browser werden keine anderen Programme gestartet";
    return false;
}
