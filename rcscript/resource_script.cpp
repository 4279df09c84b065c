// Reads a resource script (standard resource-script syntax) into dialog, menu and icon
// templates, with a small preprocessor for the #include'd headers and their #define constants. It gives
// the styles a standard resource compiler gives, and reports the first error with its file and line.
// This file holds the resource statements and the public entry; rc_reader.h names the other stages.
#include "rcscript/resource_script.h"
#include "rcscript/rc_reader.h"

#include <algorithm>
#include <utility>

namespace rc {

namespace {

// The style bits the reader itself adds; the script's own names come from its headers.
constexpr std::uint32_t wsPopup = 0x80000000u, wsChild = 0x40000000u, wsVisible = 0x10000000u;
// wsCaption is two bits and one of them is wsBorder (0x00C00000 contains 0x00800000), so a dialog
// with a caption has the border bit too.
constexpr std::uint32_t wsCaption = 0x00C00000u, wsBorder = 0x00800000u, wsSysMenu = 0x00080000u;
constexpr std::uint32_t wsGroup = 0x00020000u, wsTabStop = 0x00010000u;
constexpr std::uint32_t dsSetFont = 0x40u;
// These are values of one number, not separate flags: bsDefPushButton | bsCheckBox would be 3,
// which is bsAutoCheckBox. At most one of them may go into a style.
constexpr std::uint32_t bsPushButton = 0, bsDefPushButton = 1, bsCheckBox = 2, bsAutoCheckBox = 3,
                        bsRadioButton = 4, bs3State = 5, bsAuto3State = 6, bsGroupBox = 7,
                        bsAutoRadioButton = 9;
constexpr std::uint32_t ssLeft = 0, ssCenter = 1, ssRight = 2, ssIcon = 3;
constexpr std::uint32_t esLeft = 0;

// Makes the key for dialogNames_ and menuNames_, so that names differing only in case count as
// one. Only a to z change; the bytes of other UTF-8 characters stay as they are.
std::string upperCase(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Resource statements

bool Reader::expectPunct(std::string_view p, std::string_view after)
{
    // After a failure the helpers return at once. Callers can therefore make a row of calls and
    // test failed_ once at the end, and the first error is the one reported.
    if (failed_)
        return false;
    if (!isPunct(current_, p)) {
        fail(current_, "expected '" + std::string(p) + "' " + std::string(after) + ", found " + describe(current_));
        return false;
    }
    advance();
    return true;
}

bool Reader::expectBegin(std::string_view after)
{
    if (failed_)
        return false;
    if (!isBegin(current_)) {
        fail(current_, "expected BEGIN " + std::string(after) + ", found " + describe(current_));
        return false;
    }
    advance();
    return true;
}

// Takes a quoted string or, with allowName, a bare identifier as well. On failure out keeps what
// it held and the token is not consumed.
bool Reader::readText(std::string &out, std::string_view what, bool allowName)
{
    if (failed_)
        return false;
    if (current_.kind == Tok::String || (allowName && current_.kind == Tok::Ident)) {
        out = current_.text;
    } else {
        fail(current_, "expected " + std::string(what) + " in quotes, found " + describe(current_));
        return false;
    }
    advance();
    return true;
}

// The memory option of older scripts after a resource's type, which means nothing today.
void Reader::skipMemoryOptions()
{
    while (!failed_ && isWord(current_, "DISCARDABLE"))
        advance();
}

void Reader::dialog(const Token &name, bool extended, ResourceScript &script)
{
    DialogTemplate d;
    // A numeric name is stored as decimal text, so a dialog numbered 101 is looked up as "101".
    d.name = name.kind == Tok::Number ? std::to_string(name.value) : name.text;
    d.line = name.line;
    // The three bits give 0x80880000.
    d.style = wsPopup | wsBorder | wsSysMenu;   // a dialog without STYLE
    skipMemoryOptions();
    d.x = coordinate("the dialog's x position");
    expectPunct(",", "after the dialog's x position");
    d.y = coordinate("the dialog's y position");
    expectPunct(",", "after the dialog's y position");
    d.width = coordinate("the dialog's width");
    expectPunct(",", "after the dialog's width");
    d.height = coordinate("the dialog's height");
    // Only DIALOGEX has this fifth number. It is read to get past it, and its value is dropped.
    if (extended && isPunct(current_, ",")) {
        advance();
        number("the dialog's help id");
    }
    // Only remembered here and turned into wsCaption after the loop: the options come in any
    // order, and a STYLE after the CAPTION would otherwise wipe the bit. CAPTION followed by STYLE
    // 0x80000000 ends with at least 0x80C00000.
    bool caption = false;
    while (!failed_) {
        if (isWord(current_, "STYLE")) {
            advance();
            d.style = styleExpression(0);   // STYLE replaces the default, as a whole
        } else if (isWord(current_, "EXSTYLE")) {
            advance();
            d.exStyle = styleExpression(0);
        } else if (isWord(current_, "CAPTION")) {
            advance();
            readText(d.caption, "the caption", false);
            caption = true;
        } else if (isWord(current_, "CLASS")) {
            advance();
            readText(d.className, "the dialog class", false);
        } else if (isWord(current_, "FONT")) {
            advance();
            d.fontSize = coordinate("the font size");
            expectPunct(",", "after the font size");
            readText(d.fontName, "the font name", false);
            // Up to three further numbers may follow the font name. They are checked as numbers
            // but not stored; a fourth would be left standing and fail at BEGIN.
            for (int extra = 0; extra < 3 && !failed_ && isPunct(current_, ","); ++extra) {
                advance();
                number("the font's weight, italic flag or character set");
            }
            d.style |= dsSetFont;
        } else if (isWord(current_, "MENU")) {
            advance();
            // The name has to be read to reach the next option, but the template has no place for
            // it, so it ends here.
            std::string menuName;
            readText(menuName, "the menu name", true);
        } else if (isWord(current_, "LANGUAGE")) {
            advance();
            number("the language");
            expectPunct(",", "after the language");
            number("the sublanguage");
        } else {
            // Any other word ends the options. If it is not BEGIN, expectBegin below reports it.
            break;
        }
    }
    if (caption)
        d.style |= wsCaption;
    if (!expectBegin("after the options of dialog " + d.name))
        return;
    while (!failed_ && !isEnd(current_)) {
        // isEnd tests for the END that closes the block, Tok::End for the end of the input.
        // Without this test a missing END would be reported by control() as a bad control
        // statement.
        if (current_.kind == Tok::End) {
            fail(current_, "unexpected end of file in dialog " + d.name + ", expected END");
            return;
        }
        // Each call either consumes at least the statement's word or fails, so the loop comes to
        // an end.
        control(d, extended);
    }
    if (failed_)
        return;
    advance();
    // insert gives false in second when the key is already there, so "About" after "ABOUT" is a
    // duplicate. The error points at the name, not at the END where the reader now stands.
    if (!dialogNames_.insert(upperCase(d.name)).second) {
        fail(name, "duplicate dialog " + d.name);
        return;
    }
    script.dialogs.push_back(std::move(d));
}

namespace {

// What stands between a control's word and its position. Text has a text and an id, NoText only
// the id. Icon is like Text, but its text may be a bare name and its size may be left out. Control
// has text, id, class and style.
enum class Form { Text, NoText, Icon, Control };

struct Statement {
    const char *word;
    Form form;
    const char *className;
    std::uint32_t style;   // besides WS_CHILD | WS_VISIBLE
};

// Class and style that each statement implies. CONTROL leaves both blank because the statement
// itself names them. A word missing from this table is an error in control(), so a new statement
// needs a row here and, if its operands differ, a Form of its own.
const Statement statements[] = {
    {"LTEXT", Form::Text, "STATIC", ssLeft | wsGroup},
    {"CTEXT", Form::Text, "STATIC", ssCenter | wsGroup},
    {"RTEXT", Form::Text, "STATIC", ssRight | wsGroup},
    {"PUSHBUTTON", Form::Text, "BUTTON", bsPushButton | wsTabStop},
    {"DEFPUSHBUTTON", Form::Text, "BUTTON", bsDefPushButton | wsTabStop},
    {"AUTORADIOBUTTON", Form::Text, "BUTTON", bsAutoRadioButton | wsTabStop},
    {"RADIOBUTTON", Form::Text, "BUTTON", bsRadioButton | wsTabStop},
    {"AUTOCHECKBOX", Form::Text, "BUTTON", bsAutoCheckBox | wsTabStop},
    {"CHECKBOX", Form::Text, "BUTTON", bsCheckBox | wsTabStop},
    {"AUTO3STATE", Form::Text, "BUTTON", bsAuto3State | wsTabStop},
    {"STATE3", Form::Text, "BUTTON", bs3State | wsTabStop},
    {"GROUPBOX", Form::Text, "BUTTON", bsGroupBox},
    {"EDITTEXT", Form::NoText, "EDIT", esLeft | wsBorder | wsTabStop},
    {"ICON", Form::Icon, "STATIC", ssIcon},
    {"CONTROL", Form::Control, "", 0},
};

} // namespace

// Reads one control statement from its word to its last operand and adds it to the dialog. The
// operands are read in script order, and the Form from the table decides which are present.
void Reader::control(DialogTemplate &dialog, bool extended)
{
    // A copy, since advance() moves current_ on while the word's line and text are still needed.
    const Token word = current_;
    const Statement *statement = nullptr;
    if (word.kind == Tok::Ident)
        for (const Statement &s : statements)
            if (equalsNoCase(word.text, s.word))
                statement = &s;
    if (!statement) {
        fail(word, word.kind == Tok::Ident ? "unknown control statement " + word.text
                                           : "expected a control statement, found " + describe(word));
        return;
    }
    advance();
    ControlTemplate c;
    c.line = word.line;
    c.className = statement->className;
    // For DEFPUSHBUTTON this gives 0x40000000 | 0x10000000 | 0x00010000 | 1 = 0x50010001. A style
    // in the statement is then worked out from this value, not from 0.
    c.style = wsChild | wsVisible | statement->style;
    if (statement->form != Form::NoText) {
        readText(c.text, "the control text", statement->form == Form::Icon || statement->form == Form::Control);
        expectPunct(",", "after the control text");
    }
    const std::uint32_t id = number("the control id");
    // The cast to a signed number turns 0xFFFFFFFF into -1, the value of ids such as IDC_STATIC. A
    // plain DIALOG sends the id through the same conversion as the menu ids.
    c.id = extended ? int(std::int32_t(id)) : coordinateOf(id);   // 32 bits in an extended template
    expectPunct(",", "after the control id");
    if (statement->form == Form::Control) {
        // A class in quotes is taken as written, without a check against any list; only bare names
        // have to be known.
        if (current_.kind == Tok::String) {
            c.className = current_.text;
            advance();
        } else if (current_.kind == Tok::Ident) {
            static const char *const known[] = {"BUTTON", "STATIC", "EDIT"};   // the standard classes the layer builds
            const auto k = std::find_if(std::begin(known), std::end(known),
                                        [&](const char *n) { return equalsNoCase(current_.text, n); });
            if (k == std::end(known)) {
                fail(current_, "unknown control class " + current_.text +
                                   " (a class name of our own is written in quotes)");
                return;
            }
            // Stores the spelling of the list, so a script's button and Button both arrive as
            // "BUTTON".
            c.className = *k;
            advance();
        } else if (!failed_) {
            fail(current_, "expected the control class, found " + describe(current_));
            return;
        }
        expectPunct(",", "after the control class");
        if (failed_)
            return;
        // Starts from WS_CHILD | WS_VISIBLE, which CONTROL has like the other statements, whereas
        // a dialog's STYLE starts from 0.
        c.style = styleExpression(c.style);
        expectPunct(",", "after the control style");
    }
    c.x = coordinate("the control's x position");
    expectPunct(",", "after the control's x position");
    c.y = coordinate("the control's y position");
    // False only for an ICON that stops after its position. Its width and height then stay 0, and
    // no style is looked for.
    bool more = true;
    if (statement->form == Form::Icon) {
        more = isPunct(current_, ",");
        if (more) {
            advance();
            c.width = coordinate("the control's width");
            expectPunct(",", "after the control's width");
            c.height = coordinate("the control's height");
        }
    } else {
        expectPunct(",", "after the control's y position");
        c.width = coordinate("the control's width");
        expectPunct(",", "after the control's width");
        c.height = coordinate("the control's height");
    }
    // The optional style, which comes before the extended style. CONTROL has already read its
    // style ahead of the position, so for it the first comma after the height leads straight to
    // the extended style.
    if (more && statement->form != Form::Control && isPunct(current_, ",") && !failed_) {
        advance();
        c.style = styleExpression(c.style);
    }
    // For LTEXT "A", 5, 1, 2, 30, 8, 0, 1 the 0 was taken as the style above and the 1 is the
    // extended style here.
    if (more && isPunct(current_, ",") && !failed_) {
        advance();
        c.exStyle = styleExpression(0);
        if (extended && isPunct(current_, ",") && !failed_) {
            advance();
            // Read to get past it; the template keeps no help id.
            number("the control's help id");
        }
    }
    // A control that failed part of the way is not added.
    if (!failed_)
        dialog.controls.push_back(std::move(c));
}

namespace {

// Tells whether the token is a menu option, without consuming it. HELP is the one option that
// leaves a mark in the item; the others are accepted and forgotten.
bool isMenuOption(const Token &t, MenuItemTemplate &item)
{
    static const char *const options[] = {"GRAYED", "INACTIVE", "CHECKED", "MENUBREAK"};
    if (isWord(t, "HELP")) {
        item.help = true;
        return true;
    }
    return t.kind == Tok::Ident && std::any_of(std::begin(options), std::end(options),
                                               [&](const char *o) { return equalsNoCase(t.text, o); });
}

} // namespace

// Reads the items of one menu level and stops on its END, which the caller has to consume. A popup
// calls this again for its own items, with depth one higher, and the limit keeps a deeply nested
// script from using up the stack.
void Reader::menuItems(std::vector<MenuItemTemplate> &items, int depth)
{
    if (depth > maxMenuDepth) {
        fail(current_, "menus nested too deeply");
        return;
    }
    while (!failed_ && !isEnd(current_)) {
        const Token word = current_;
        MenuItemTemplate item;
        if (isWord(word, "MENUITEM")) {
            advance();
            if (isWord(current_, "SEPARATOR")) {
                advance();
                item.separator = true;
                items.push_back(std::move(item));
                // A separator has neither text, id nor options, so the rest of the loop does not
                // apply to it.
                continue;
            }
            readText(item.text, "the menu item text", false);
            expectPunct(",", "after the menu item text");
            if (failed_)
                return;
            item.id = coordinateOf(number("the menu item id"));
        } else if (isWord(word, "POPUP")) {
            advance();
            item.popup = true;
            readText(item.text, "the popup text", false);
        } else if (word.kind == Tok::End) {
            fail(word, "unexpected end of file in a menu, expected END");
            return;
        } else {
            fail(word, "expected MENUITEM, POPUP or END in a menu, found " + describe(word));
            return;
        }
        // Options, with or without commas between them.
        while (!failed_) {
            // A comma must be followed by an option, so a trailing comma is an error. Without a
            // comma, a token that is no option simply ends the list and is read as the next item.
            if (isPunct(current_, ",")) {
                advance();
                if (!isMenuOption(current_, item)) {
                    fail(current_, "unknown menu option " + describe(current_));
                    return;
                }
                advance();
            } else if (isMenuOption(current_, item)) {
                advance();
            } else {
                break;
            }
        }
        // The children are read into the item before the item is moved into the list, so the list
        // holds only finished popups.
        if (item.popup) {
            if (!expectBegin("after the popup \"" + item.text + "\""))
                return;
            menuItems(item.items, depth + 1);
            if (failed_)
                return;
            advance();   // its END
        }
        items.push_back(std::move(item));
    }
}

void Reader::menu(const Token &name, ResourceScript &script)
{
    MenuTemplate m;
    m.name = name.kind == Tok::Number ? std::to_string(name.value) : name.text;
    skipMemoryOptions();
    if (!expectBegin("after MENU"))
        return;
    // The outermost level counts as 1, so maxMenuDepth is the number of levels a menu may have.
    menuItems(m.items, 1);
    if (failed_)
        return;
    advance();
    // Menus have their own set of names, so a menu and a dialog may share one.
    if (!menuNames_.insert(upperCase(m.name)).second) {
        fail(name, "duplicate menu " + m.name);
        return;
    }
    script.menus.push_back(std::move(m));
}

void Reader::icon(std::string name, ResourceScript &script)
{
    IconTemplate i;
    i.name = std::move(name);
    skipMemoryOptions();
    if (readText(i.file, "the icon's file name", false))
        script.icons.push_back(std::move(i));
}

// Resources the program does not use (string tables, version information, raw data, bitmaps, types
// of its own) are passed over: a file name in quotes, or a BEGIN ... END block, which in version
// information follows the fixed information.
void Reader::skipResource(const Token &type)
{
    skipMemoryOptions();
    if (current_.kind == Tok::String) {
        advance();
        return;
    }
    // Only version information may have other tokens before its BEGIN. For the other types,
    // searching on for a BEGIN would swallow the next resource after a misspelt type, so that is
    // an error here.
    if (!isWord(type, "VERSIONINFO") && !isBegin(current_)) {
        fail(current_, "unknown resource type " + describe(type));
        return;
    }
    skipBlock(type);
}

// A dialog read with Dialogs::Skip: its header and its controls, up to the END of its BEGIN.
void Reader::skipDialog(const Token &type)
{
    skipMemoryOptions();
    skipBlock(type);
}

// From where the reader stands over everything up to the BEGIN and on to its END.
void Reader::skipBlock(const Token &type)
{
    while (!failed_ && !isBegin(current_)) {
        if (current_.kind == Tok::End) {
            fail(current_, "unexpected end of file in " + type.text + ", expected BEGIN");
            return;
        }
        advance();
    }
    // Counts nested blocks: BEGIN BEGIN END END goes 1, 2, 1, 0 and the loop stops just past the
    // last END. The test is at the bottom because depth is 0 until the first BEGIN has been
    // counted.
    long depth = 0;
    do {
        if (current_.kind == Tok::End) {
            fail(current_, "unexpected end of file in " + type.text + ", expected END");
            return;
        }
        if (isBegin(current_))
            ++depth;
        else if (isEnd(current_))
            --depth;
        advance();
    } while (!failed_ && depth > 0);
}

// Reads the whole script, one resource per turn. Throughout, current_ is the next token not yet
// used: each statement is entered with it just past the type word and leaves it just past its own
// last token.
bool Reader::run(std::string_view text, std::string_view fileName, ResourceScript &script)
{
    // The main script is file 0, the number main.file and end_.file use. It is entered before the
    // first advance(), so that an error in the very first token has a file name.
    files_.emplace_back(fileName);
    Source main;
    main.file = 0;
    main.text = std::string(text);
    sources_.push_back(std::move(main));
    end_.file = 0;
    end_.line = 1;
    advance();
    while (!failed_ && current_.kind != Tok::End) {
        if (isWord(current_, "LANGUAGE")) {
            advance();
            number("the language");
            expectPunct(",", "after the language");
            number("the sublanguage");
            continue;
        }
        // This type has no name in front of it, so it must be caught before the next token is
        // taken for a name.
        if (isWord(current_, "STRINGTABLE")) {
            const Token type = current_;
            advance();
            skipResource(type);
            continue;
        }
        const Token name = current_;
        if (name.kind == Tok::Punct) {
            fail(name, "expected a resource name, found " + describe(name));
            break;
        }
        advance();
        const Token type = current_;
        // A number is allowed as a type; it goes on to skipResource like any other type that is
        // not read.
        if (type.kind == Tok::End || type.kind == Tok::String || type.kind == Tok::Punct) {
            const std::string shown = name.kind == Tok::String ? "\"" + name.text + "\"" : name.text;
            fail(type, "expected a resource type after " + shown + ", found " + describe(type));
            break;
        }
        advance();
        const std::string resourceName = name.kind == Tok::Number ? std::to_string(name.value) : name.text;
        // Skipped dialogs do not enter dialogNames_ either, so a duplicate among them is not
        // reported.
        if ((isWord(type, "DIALOG") || isWord(type, "DIALOGEX")) && dialogs_ == Dialogs::Skip)
            skipDialog(type);
        else if (isWord(type, "DIALOG") || isWord(type, "DIALOGEX"))
            dialog(name, isWord(type, "DIALOGEX"), script);
        else if (isWord(type, "MENU"))
            menu(name, script);
        else if (isWord(type, "ICON"))
            icon(resourceName, script);
        else
            skipResource(type);
    }
    // Resources read before the error are dropped, so the caller gets a whole script or an empty
    // one.
    if (failed_)
        script = ResourceScript();
    return !failed_;
}

} // namespace rc

// ---------------------------------------------------------------------------------------------------
// Public interface

const DialogTemplate *ResourceScript::dialog(std::string_view name) const
{
    // Names are compared without regard to case. The pointer leads into the vector and is good
    // only until dialogs is changed or the script goes away.
    for (const DialogTemplate &d : dialogs)
        if (rc::equalsNoCase(d.name, name))
            return &d;
    return nullptr;
}

const MenuTemplate *ResourceScript::menu(std::string_view name) const
{
    for (const MenuTemplate &m : menus)
        if (rc::equalsNoCase(m.name, name))
            return &m;
    return nullptr;
}

bool parseResourceScript(std::string_view text, std::string_view fileName, const IncludeResolver &includes,
                         ResourceScript &script, ParseError &error, Dialogs dialogs)
{
    // Both results are cleared first, so nothing from an earlier call remains. The reader is made
    // anew for each parse because its names, files and failure flag belong to one script.
    script = ResourceScript();
    error = ParseError();
    rc::Reader reader(includes, error, dialogs);
    return reader.run(text, fileName, script);
}

bool parseResourceScript(std::string_view text, std::string_view fileName, const IncludeResolver &includes,
                         ResourceScript &script, ParseError &error)
{
    return parseResourceScript(text, fileName, includes, script, error, Dialogs::Read);
}

bool parseResourceScript(std::string_view text, const IncludeResolver &includes, ResourceScript &script,
                         ParseError &error)
{
    return parseResourceScript(text, "script", includes, script, error);
}
