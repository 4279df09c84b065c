// A resource script read into templates: dialogs, menus and icons in the standard resource-script syntax,
// with the #define constants of the headers it includes. The reader knows no program: the script and its
// headers come in as text and through the include resolver. The Qt and browser backends build their
// dialogs and menus from the program's script read with it (resources/program_resources.h); on Windows
// windres compiles that script into the program and no reader is built.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ControlTemplate {
    std::string text;        // UTF-8; "" for none
    int id = -1;
    std::string className;   // "BorBtn", "BorRadio", "BorCheck", "BorStatic", "BorShade", "EDIT", "BUTTON", "STATIC"
    std::uint32_t style = 0; // with the styles the statement implies, as a standard resource compiler gives them
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;   // dialog units
    int line = 0;            // line in the script, for messages
};

struct DialogTemplate {
    std::string name;        // "FIREARMFEATURES"
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::string caption;     // UTF-8
    std::string className;   // "bordlg"
    std::string fontName;    // "" when the dialog names no font (the system font)
    int fontSize = 0;
    std::vector<ControlTemplate> controls;   // template order
    int line = 0;
};

struct MenuItemTemplate {
    std::string text;        // UTF-8 with its "&" markers
    int id = 0;
    bool separator = false;
    bool popup = false;
    bool help = false;       // a POPUP with the HELP option stands at the right end
    std::vector<MenuItemTemplate> items;   // of a popup
};

struct MenuTemplate {
    std::string name;
    std::vector<MenuItemTemplate> items;
};

struct IconTemplate {
    std::string name;
    std::string file;
};

struct ResourceScript {
    std::vector<DialogTemplate> dialogs;
    std::vector<MenuTemplate> menus;
    std::vector<IconTemplate> icons;

    const DialogTemplate *dialog(std::string_view name) const;
    const MenuTemplate *menu(std::string_view name) const;
};

struct ParseError {
    int line = 0;            // 1-based line of the script (or of an included file) where it went wrong
    std::string file;        // the file the line belongs to
    std::string reason;
};

// Gives the text of an #include'd file by its name, or nothing when there is no such file.
using IncludeResolver = std::function<std::optional<std::string>(std::string_view name)>;

// Parses a script. On failure returns false and fills error; never throws, never loops without end.
bool parseResourceScript(std::string_view text, const IncludeResolver &includes, ResourceScript &script,
                         ParseError &error);

// The same, naming the script's file in error messages (the other form names it "script").
bool parseResourceScript(std::string_view text, std::string_view fileName, const IncludeResolver &includes,
                         ResourceScript &script, ParseError &error);

// Whether a read builds the dialogs, or passes over each dialog's statement from its name to its END
// without reading what stands in it (quicker: all a main window needs is its menu and icon). A script
// read whole is read alike with its dialogs skipped, but not the other way round: a fault inside a
// dialog goes unseen when it is skipped.
enum class Dialogs { Read, Skip };

bool parseResourceScript(std::string_view text, std::string_view fileName, const IncludeResolver &includes,
                         ResourceScript &script, ParseError &error, Dialogs dialogs);
