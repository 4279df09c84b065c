// The page's stand-ins for the system: the site's storage is the program's folder (page.js puts the
// stored sheets into it before the program starts), the editor is a window of the page with the sheet's
// text and its download, the help opens in a new tab, and there is no terminal and no other program.
#include "platform/web/web_p.h"

#include <emscripten.h>

#include <cstdio>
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

// The folder of the site's files as the program sees it: its help document lies there.
const char *const siteFolder = "/Varnholt";

} // namespace

std::filesystem::path GetCurrentDirectory()
{
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::filesystem::path("/") : current;
}

std::filesystem::path GetProgramDirectory() { return siteFolder; }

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

bool WriteToTerminal(const std::string &) { return false; }

bool StartProgram(const std::string &, const std::vector<std::string> &, std::string *reason)
{
    if (reason)
        *reason = "Im Browser werden keine anderen Programme gestartet";
    return false;
}
