// The page's stand-ins for the system: the editor is a window of the page with the sheet's text, read
// from the site's storage when it opens (sheet_storage.cpp), and its download; the help is the site's
// file beside the page, opened in a new tab; there is no terminal and no other program.
#include "platform/web/sheet_storage.h"
#include "platform/web/web_p.h"

#include <emscripten.h>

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

} // namespace

bool OpenDataSheetInEditor(Handle, const std::string &name, OpenFailed, std::string *reason)
{
    std::string bytes;
    if (!platform::web::readStoredSheet(name, bytes)) {
        if (reason)
            *reason = "Die Datei kann nicht gelesen werden";
        return false;
    }
    pageEditor(reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
    return true;
}

// The help document is the site's own file of that name, beside the page: it is there as every file of
// the site is.
bool HelpDocumentExists(const std::string &) { return true; }

std::string HelpDocumentDisplayName(const std::string &name) { return name; }

bool OpenHelp(Handle, const std::string &name, const std::string &topic, OpenFailed, std::string *reason)
{
    std::string url = name;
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
