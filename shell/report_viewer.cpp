// The data sheet's place and the text editor that shows it: the path is handed to the editor as one
// argument of an argument list, never through a shell, so no character of a folder name can do harm.
#include "shell/shell.h"

#include "core/data_sheet.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

bool isSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

bool fileExists(const std::string &utf8Path)
{
    std::error_code error;
    const std::u8string name(utf8Path.begin(), utf8Path.end());
    return std::filesystem::is_regular_file(std::filesystem::path(name), error);
}

} // namespace

std::string joinPath(std::string_view directory, std::string_view name)
{
#ifdef _WIN32
    constexpr char separator = '\\';
#else
    constexpr char separator = '/';
#endif
    std::string path(directory);
    if (!path.empty() && !isSeparator(path.back()))
        path += separator;
    path += name;
    return path;
}

std::string dataSheetPath()
{
    return joinPath(GetCurrentDirectory(), dataSheetName);
}

std::string fileUrl(std::string_view path, std::string_view fragment)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
#ifdef _WIN32
    url += '/';   // file:///C:/...
#endif
    for (unsigned char c : path) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == ':';
        if (keep) {
            url += static_cast<char>(c);
        } else if (c == '\\') {
            url += '/';
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0x0F];
        }
    }
    if (!fragment.empty()) {
        url += '#';
        url += fragment;
    }
    return url;
}

bool startTextEditor(const std::string &path, std::string *reason)
{
#if defined(_WIN32)
    // The system's editor in the Windows directory, with the data sheet's absolute path as its one argument.
    return StartProgram(joinPath(GetWindowsDirectory(), "notepad.exe"), {path}, reason);
#elif defined(__APPLE__)
    return StartProgram("open", {"-t", path}, reason);
#else
    return StartProgram("xdg-open", {path}, reason);
#endif
}

void openReportViewer()
{
    const std::string path = dataSheetPath();
    if (!fileExists(path)) {
        const std::string text = "Es wurde noch kein Datenblatt geschrieben.\n\n\"" + path +
                                 "\" gibt es noch nicht. Entwerfen Sie zuerst eine Waffe im Menü "
                                 "\"Neue Waffe\".";
        MessageBox(mainWindowHandle, text.c_str(), programTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string reason;
    if (!startTextEditor(path, &reason)) {
        const std::string text = "Der Texteditor konnte nicht gestartet werden (" + reason +
                                 ").\n\nDas Datenblatt liegt hier und kann von Hand geöffnet werden:\n" + path;
        MessageBox(mainWindowHandle, text.c_str(), programTitle, MB_OK | MB_ICONSTOP);
    }
    // Nothing waits for the editor: it runs as a program of its own.
}
