// Tests of the resource-script reader: the statements and the styles they imply, the preprocessor,
// menus and icons, and the line and message of every kind of broken script.
#include "rcscript/resource_script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

// The style names the small scripts use, with their standard values.
const char *const styles = R"(
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_EX_CLIENTEDGE 0x00000200L
#define DS_MODALFRAME 0x80
#define BS_PUSHBUTTON 0
#define BS_DEFPUSHBUTTON 1
#define BS_AUTOCHECKBOX 3
#define BS_AUTORADIOBUTTON 9
#define SS_CENTER 1
#define ES_AUTOHSCROLL 0x80
#define IDOK 1
#define IDC_STATIC -1
)";

using Files = std::map<std::string, std::string>;

// The lambda holds its own copy of the map, so a resolver stays usable after the map it was made
// from is gone, as with the temporary in resolverOf({}). Names are matched exactly, and an unknown
// one gives an empty optional, which the parser reports as an include file not found.
IncludeResolver resolverOf(const Files &files)
{
    return [files](std::string_view name) -> std::optional<std::string> {
        // The map is keyed by std::string with the default ordering, whose find takes no
        // string_view; hence the conversion.
        const auto f = files.find(std::string(name));
        if (f == files.end())
            return std::nullopt;
        return f->second;
    };
}

// Keeps the outcome of one parse together so that a test can print the error of a parse that
// should have succeeded. The error is read for its meaning only when ok is false.
struct Parsed {
    bool ok = false;
    ResourceScript script;
    ParseError error;
};

// The fixed name test.rc is what errors in the main text carry; errors inside an included file
// carry that file's name instead. Tests that need another name, no resolver or the dialog mode
// call parseResourceScript themselves.
Parsed parse(const std::string &text, const Files &files = {})
{
    Parsed p;
    p.ok = parseResourceScript(text, "test.rc", resolverOf(files), p.script, p.error);
    return p;
}

// The one control of a dialog made of the style names and that control statement.
ControlTemplate onlyControl(const std::string &statement, bool extended = false)
{
    // The style definitions come first, so the statement can use their names. The statement gets a
    // line of its own between BEGIN and END, and the dialog keyword decides whether the extended
    // form of the control statements is read.
    const Parsed p = parse(std::string(styles) + "D " + (extended ? "DIALOGEX" : "DIALOG") +
                           " 0, 0, 100, 100\nBEGIN\n" + statement + "\nEND\n");
    // An ASSERT macro returns without a value and so cannot stand in a function that returns a
    // ControlTemplate. The failure is recorded here, and the check below keeps the indexing from
    // going out of range.
    EXPECT_TRUE(p.ok) << p.error.line << ": " << p.error.reason;
    if (!p.ok || p.script.dialogs.size() != 1 || p.script.dialogs[0].controls.size() != 1) {
        ADD_FAILURE() << "expected one dialog with one control";
        return {};
    }
    // Returned by value, since the parsed script that owns the control ends with this function.
    return p.script.dialogs[0].controls[0];
}

// ---------------------------------------------------------------------------------------------------

TEST(ResourceScript, ControlStatementsGiveTheirClassesAndImpliedStyles)
{
    // The rows are filled by position, so the order of these fields is the order of the values in
    // the table. Style is the complete result, the implied bits included, not just what the
    // statement spells out.
    struct Row {
        const char *name;
        const char *statement;
        const char *className;
        std::uint32_t style;
        std::uint32_t exStyle;
        const char *text;
        int id, x, y, width, height;
    };
    // LTEXT gives 0x50020000: WS_CHILD 0x40000000, WS_VISIBLE 0x10000000 and WS_GROUP 0x00020000.
    // A written style is OR-ed onto the implied one, so the radio button's 0x50010009 becomes
    // 0x50030009 with WS_GROUP, and NOT takes bits out again. In the sum row 0x10 + 0x1 is 0x11, 2
    // * 4 is 8 and ~0xFFFFFFBF is 0x40, together 0x59. In the quotient row 100 / 7 is 0x0E, 100 %
    // 7 << 8 is 0x200, -4 / -1 << 16 is 0x40000 and 7 % -1 is 0, together 0x4020E.
    const Row rows[] = {
        {"LTEXT", "LTEXT \"Links\", -1, 1, 2, 30, 8", "STATIC", 0x50020000, 0, "Links", -1, 1, 2, 30, 8},
        {"CTEXT without group", "CTEXT \"Mitte\", IDC_STATIC, 3, 4, 5, 6, NOT WS_GROUP", "STATIC", 0x50000001, 0,
         "Mitte", -1, 3, 4, 5, 6},
        {"RTEXT", "RTEXT \"Rechts\", 7, 1, 1, 1, 1", "STATIC", 0x50020002, 0, "Rechts", 7, 1, 1, 1, 1},
        {"PUSHBUTTON", "PUSHBUTTON \"Knopf\", 100, 1, 1, 1, 1", "BUTTON", 0x50010000, 0, "Knopf", 100, 1, 1, 1, 1},
        {"DEFPUSHBUTTON", "DEFPUSHBUTTON \"OK\", IDOK, 1, 1, 1, 1", "BUTTON", 0x50010001, 0, "OK", 1, 1, 1, 1, 1},
        {"AUTORADIOBUTTON style OR-ed onto its defaults", "AUTORADIOBUTTON \"R\", 101, 1, 1, 1, 1, WS_GROUP",
         "BUTTON", 0x50030009, 0, "R", 101, 1, 1, 1, 1},
        {"RADIOBUTTON", "RADIOBUTTON \"R\", 102, 1, 1, 1, 1", "BUTTON", 0x50010004, 0, "R", 102, 1, 1, 1, 1},
        {"AUTOCHECKBOX without tab stop", "AUTOCHECKBOX \"C\", 103, 1, 1, 1, 1, NOT WS_TABSTOP", "BUTTON",
         0x50000003, 0, "C", 103, 1, 1, 1, 1},
        {"CHECKBOX", "CHECKBOX \"C\", 104, 1, 1, 1, 1", "BUTTON", 0x50010002, 0, "C", 104, 1, 1, 1, 1},
        {"GROUPBOX", "GROUPBOX \"G\", 105, 1, 1, 1, 1", "BUTTON", 0x50000007, 0, "G", 105, 1, 1, 1, 1},
        {"EDITTEXT", "EDITTEXT 106, 10, 20, 30, 12", "EDIT", 0x50810000, 0, "", 106, 10, 20, 30, 12},
        {"EDITTEXT with style and extended style", "EDITTEXT 107, 1, 1, 1, 1, ES_AUTOHSCROLL, WS_EX_CLIENTEDGE",
         "EDIT", 0x50810080, 0x200, "", 107, 1, 1, 1, 1},
        {"ICON without size", "ICON \"ICON_1\", 108, 3, 4", "STATIC", 0x50000003, 0, "ICON_1", 108, 3, 4, 0, 0},
        {"CONTROL implies only child and visible",
         "CONTROL \"Rad\", 109, \"BorRadio\", BS_AUTORADIOBUTTON | WS_TABSTOP, 1, 2, 3, 4", "BorRadio", 0x50010009,
         0, "Rad", 109, 1, 2, 3, 4},
        {"CONTROL with a bare class word", "CONTROL \"\", 110, button, BS_AUTOCHECKBOX, 1, 1, 1, 1", "BUTTON",
         0x50000003, 0, "", 110, 1, 1, 1, 1},
        {"CONTROL NOT removes an implied style", "CONTROL \"x\", 111, \"BorBtn\", WS_TABSTOP | NOT WS_VISIBLE, 1, 1, 1, 1",
         "BorBtn", 0x40010000, 0, "x", 111, 1, 1, 1, 1},
        {"CONTROL with extended style", "CONTROL \"x\", 112, EDIT, 0, 1, 1, 1, 1, WS_EX_CLIENTEDGE", "EDIT",
         0x50000000, 0x200, "x", 112, 1, 1, 1, 1},
        {"plus, not, parentheses and products", "CONTROL \"x\", 113, \"C\", 0x10 + 0x1 | (2 * 4) | ~0xFFFFFFBF, 1, 1, 1, 1",
         "C", 0x50000059, 0, "x", 113, 1, 1, 1, 1},
        {"NOT applies to what stands before it only",
         "CONTROL \"x\", 114, \"C\", WS_GROUP | NOT WS_GROUP | WS_TABSTOP, 1, 1, 1, 1", "C", 0x50010000, 0, "x", 114,
         1, 1, 1, 1},
        {"numbers with L suffix, hex and a negative place", "LTEXT \"n\", 0x1aL, -5, 10L, 0X10, 8", "STATIC",
         0x50020000, 0, "n", 26, -5, 10, 16, 8},
        {"statement words in any case", "ltext \"k\", 1, 1, 1, 1, 1, not WS_GROUP", "STATIC", 0x50000000, 0, "k", 1,
         1, 1, 1, 1},
        {"AUTO3STATE", "AUTO3STATE \"D\", 115, 1, 1, 1, 1", "BUTTON", 0x50010006, 0, "D", 115, 1, 1, 1, 1},
        {"STATE3", "STATE3 \"D\", 116, 1, 1, 1, 1", "BUTTON", 0x50010005, 0, "D", 116, 1, 1, 1, 1},
        {"CONTROL with the bare class word static", "CONTROL \"s\", 117, static, SS_CENTER, 1, 1, 1, 1", "STATIC",
         0x50000001, 0, "s", 117, 1, 1, 1, 1},
        {"ICON with size", "ICON \"ICON_1\", 118, 3, 4, 20, 21", "STATIC", 0x50000003, 0, "ICON_1", 118, 3, 4, 20, 21},
        {"quotients and remainders, also by minus one",
         "CONTROL \"x\", 119, \"C\", 100 / 7 | 100 % 7 << 8 | -4 / -1 << 16 | 7 % -1, 1, 1, 1, 1", "C", 0x5004020E, 0,
         "x", 119, 1, 1, 1, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ControlTemplate c = onlyControl(row.statement);
        // Predefined classes come out in capitals however the script spells them, so the bare word
        // button gives BUTTON, while a quoted name such as BorRadio keeps its case.
        EXPECT_EQ(c.className, row.className);
        EXPECT_EQ(c.style, row.style) << std::hex << c.style;
        EXPECT_EQ(c.exStyle, row.exStyle) << std::hex << c.exStyle;
        EXPECT_EQ(c.text, row.text);
        // Ids are signed: IDC_STATIC arrives as -1, and 0x1aL as 26 with its suffix dropped.
        EXPECT_EQ(c.id, row.id);
        EXPECT_EQ(c.x, row.x);
        EXPECT_EQ(c.y, row.y);
        // An ICON statement may leave out its size, and width and height are then 0; the row with
        // 20 and 21 shows that a written size is kept.
        EXPECT_EQ(c.width, row.width);
        EXPECT_EQ(c.height, row.height);
    }
}

TEST(ResourceScript, ExtendedDialogControlsTakeAHelpIdAndThirtyTwoBitIds)
{
    // 70000 does not fit in 16 bits, and a reader that cut it would give 70000 - 65536 = 4464. The
    // 42 after the extended style is the help id, which must be consumed without disturbing the
    // fields before it.
    const ControlTemplate c =
        onlyControl("CONTROL \"x\", 70000, \"C\", WS_TABSTOP, 1, 1, 1, 1, WS_EX_CLIENTEDGE, 42", true);
    EXPECT_EQ(c.id, 70000);
    EXPECT_EQ(c.exStyle, 0x200u);
    // A plain dialog keeps 16 bits of an id, as its template does.
    EXPECT_EQ(onlyControl("CONTROL \"x\", 65535, \"C\", 0, 1, 1, 1, 1").id, -1);
}

TEST(ResourceScript, TextsKeepQuotesEscapesAndUtf8)
{
    // The literal is exactly what the script holds, quotes included; the text is what must remain
    // once the reader has resolved it.
    struct Row {
        const char *name;
        const char *literal;
        const char *text;
    };
    // Two spellings give a quote inside a string, the doubled one and the one after a backslash.
    // Known escapes become a single character, so \t is a tab and \a the bell. For an unknown one
    // the backslash stays: C:\dir keeps all six characters. The L prefix of a wide literal leaves
    // no trace, and comment marks between quotes are plain text.
    const Row rows[] = {
        {"doubled quote", R"("Sag ""Hallo"" zu ""Ihr""")", "Sag \"Hallo\" zu \"Ihr\""},
        {"escapes", R"("a\tb\\c\"d\ae\nf")", "a\tb\\c\"d\ae\nf"},
        {"unknown escape stands for itself", R"("C:\dir")", "C:\\dir"},
        {"UTF-8 passes through", "\"Größe & Gewicht ÄÖÜ\"", "Größe & Gewicht ÄÖÜ"},
        {"comment characters inside a string", R"("/* kein */ // Kommentar")", "/* kein */ // Kommentar"},
        {"wide literal", R"(L"breit")", "breit"},
        {"carriage return escape", R"("a\rb")", "a\rb"},
        {"three- and four-byte UTF-8 pass through", "\"5 € – 𝄞\"", "5 € – 𝄞"},
        {"empty", R"("")", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The literal is used as the text of an LTEXT, so the comma after it also shows that the
        // reader found the right closing quote.
        EXPECT_EQ(onlyControl(std::string("LTEXT ") + row.literal + ", -1, 1, 1, 1, 1").text, row.text);
    }
}

TEST(ResourceScript, DialogHeadersOptionsAndDefaultStyle)
{
    // Caption, class and font are empty strings and the font size is 0 when the header does not
    // set them, so a row states the absent options as well.
    struct Row {
        const char *name;
        const char *script;
        std::uint32_t style;
        std::uint32_t exStyle;
        const char *caption;
        const char *className;
        const char *fontName;
        int fontSize;
    };
    // Without STYLE a dialog has 0x80880000: WS_POPUP 0x80000000, WS_BORDER 0x00800000 and
    // WS_SYSMENU 0x00080000. CAPTION adds 0x00C00000, which contains the border bit, so the sum is
    // 0x80C80000. STYLE discards the default, and NOT WS_BORDER alone therefore gives 0. The
    // caption bits hold in either order: CAPTION followed by STYLE WS_POPUP still ends at
    // 0x80C00000. FONT adds 0x40, the bit that tells the system a font follows.
    const Row rows[] = {
        {"no STYLE: popup, border, system menu", "D DIALOG 1, 2, 3, 4\nBEGIN\nEND", 0x80880000, 0, "", "", "", 0},
        {"CAPTION adds the caption bar", "D DIALOG 1, 2, 3, 4\nCAPTION \"Titel\"\nBEGIN\nEND", 0x80C80000, 0, "Titel",
         "", "", 0},
        {"STYLE replaces the default",
         "D DIALOG 1, 2, 3, 4\nSTYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME\nCAPTION \"T\"\n"
         "CLASS \"bordlg\"\nBEGIN\nEND",
         0x80C80080, 0, "T", "bordlg", "", 0},
        {"CAPTION before a STYLE without caption", "D DIALOG 1, 2, 3, 4\nCAPTION \"T\"\nSTYLE WS_POPUP\n{\n}",
         0x80C00000, 0, "T", "", "", 0},
        {"STYLE starts from nothing", "D DIALOG 1, 2, 3, 4 STYLE NOT WS_BORDER BEGIN END", 0, 0, "", "", "", 0},
        {"FONT sets the font and its style bit", "D DIALOG 1, 2, 3, 4\nFONT 8, \"MS Sans Serif\"\nBEGIN\nEND",
         0x80880040, 0, "", "", "MS Sans Serif", 8},
        {"DIALOGEX with memory options, help id, exstyle, menu and extended font",
         "D DIALOGEX DISCARDABLE 1, 2, 3, 4, 99\nEXSTYLE WS_EX_CLIENTEDGE\nMENU Menu\nLANGUAGE 7, 1\n"
         "FONT 9, \"Arial\", 400, 0, 1\nBEGIN\nEND",
         0x80880040, 0x200, "", "", "Arial", 9},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Parsed p = parse(std::string(styles) + row.script);
        ASSERT_TRUE(p.ok) << p.error.line << ": " << p.error.reason;
        // Must stop the test when it fails, because the next line takes the first dialog.
        ASSERT_EQ(p.script.dialogs.size(), 1u);
        const DialogTemplate &d = p.script.dialogs[0];
        // Each row's script uses the name D and the place 1, 2, 3, 4, so these are compared with
        // constants; a new row has to keep them.
        EXPECT_EQ(d.name, "D");
        EXPECT_EQ(d.x, 1);
        EXPECT_EQ(d.y, 2);
        EXPECT_EQ(d.width, 3);
        EXPECT_EQ(d.height, 4);
        EXPECT_EQ(d.style, row.style) << std::hex << d.style;
        EXPECT_EQ(d.exStyle, row.exStyle);
        EXPECT_EQ(d.caption, row.caption);
        EXPECT_EQ(d.className, row.className);
        EXPECT_EQ(d.fontName, row.fontName);
        EXPECT_EQ(d.fontSize, row.fontSize);
    }
}

TEST(ResourceScript, TemplatesKeepOrderLinesAndAreFoundByName)
{
    // The definitions begin with an empty line, because the raw string opens with a line break,
    // and 18 names follow; that makes 19. Adding or removing a name up there shifts the lines
    // expected below.
    const std::string script = std::string(styles) + // 19 lines of names, then:
                               "FIRST DIALOG 0, 0, 10, 10\n"                       // 20
                               "BEGIN\n"                                           // 21
                               "  LTEXT \"a\", -1, 0, 0, 1, 1\n"                   // 22
                               "  /* a comment\n     over two lines */\n"          // 23, 24
                               "  PUSHBUTTON \"b\", 5, 0, 0, 1, 1 // trailing\n"   // 25
                               "END\n"                                             // 26
                               "Second DIALOG 0, 0, 10, 10 BEGIN END\n";          // 27
    const Parsed p = parse(script);
    ASSERT_TRUE(p.ok) << p.error.line << ": " << p.error.reason;
    ASSERT_EQ(p.script.dialogs.size(), 2u);
    // The lookup gives a pointer into the script's own dialogs, or null for an unknown name. It is
    // good only as long as p lives.
    const DialogTemplate *first = p.script.dialog("FIRST");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->line, 20);
    ASSERT_EQ(first->controls.size(), 2u);
    EXPECT_EQ(first->controls[0].text, "a");
    EXPECT_EQ(first->controls[0].line, 22);
    EXPECT_EQ(first->controls[1].text, "b");
    EXPECT_EQ(first->controls[1].line, 25);
    // Resource names are found regardless of case, as the system finds them.
    EXPECT_EQ(p.script.dialog("second"), &p.script.dialogs[1]);
    EXPECT_EQ(p.script.dialog("THIRD"), nullptr);
}

TEST(ResourceScript, PreprocessorIncludesDefinesAndConditionals)
{
    const Files files = {
        {"ids.h", "/* ids */\n#ifndef IDS_H\n#define IDS_H\n#define IDC_BASE 100\n#define IDC_NEXT (IDC_BASE + 1)\n"
                  "#include \"more.h\"\n#endif\n"},
        {"more.h", "#pragma once\n#define IDC_MORE IDC_NEXT * 2 // (100 + 1) * 2\n"},
    };
    struct Row {
        const char *name;
        const char *body;   // the control part of a dialog; the dialog's first control's id is checked
        int id;
    };
    // The branches of a row carry different ids, so the id shows which one was read. With V as 2
    // the #if fails and the #elif gives 5. In an unread branch bad text and unknown directives
    // pass, yet nested groups are still counted, or the inner #else would be taken for the outer
    // one. Comments count there too: the #endif in the last row's comment must not close the
    // group. In a condition an undefined name is 0, whereas in a statement it is an error.
    const Row rows[] = {
        {"included names and names of names", "#include \"ids.h\"\nLTEXT \"x\", IDC_NEXT, 0, 0, 1, 1", 101},
        {"an include guard and pragma once read a header once",
         "#include \"ids.h\"\n#include \"ids.h\"\n#include \"more.h\"\nLTEXT \"x\", IDC_MORE, 0, 0, 1, 1", 202},
        {"ifdef and else", "#define A\n#ifdef A\nLTEXT \"x\", 1, 0, 0, 1, 1\n#else\nLTEXT \"x\", 2, 0, 0, 1, 1\n#endif", 1},
        {"ifndef and else", "#define A\n#ifndef A\nLTEXT \"x\", 1, 0, 0, 1, 1\n#else\nLTEXT \"x\", 2, 0, 0, 1, 1\n#endif",
         2},
        {"undef", "#define A\n#undef A\n#ifdef A\nLTEXT \"x\", 1, 0, 0, 1, 1\n#endif\nLTEXT \"x\", 3, 0, 0, 1, 1", 3},
        {"nested groups inside an unread branch",
         "#ifdef NOPE\n#ifndef NOPE\nLTEXT \"x\", 1, 0, 0, 1, 1\n#else\nLTEXT \"x\", 2, 0, 0, 1, 1\n#endif\n#else\n"
         "LTEXT \"x\", 4, 0, 0, 1, 1\n#endif",
         4},
        {"if and elif", "#define V 2\n#if V == 1\nLTEXT \"x\", 1, 0,0,1,1\n#elif defined(V) && V > 1\n"
                        "LTEXT \"x\", 5, 0,0,1,1\n#else\nLTEXT \"x\", 6, 0,0,1,1\n#endif",
         5},
        {"an unread branch may hold anything",
         "#if 0\nthat's not script text at all: @ $ \"unterminated\n#bogus directive\n#endif\nLTEXT \"x\", 7, 0,0,1,1",
         7},
        {"a directive inside a comment is no directive",
         "/*\n#ifdef NOPE\n*/\nLTEXT \"x\", 8, 0, 0, 1, 1 /* #endif */", 8},
        {"other pragmas and a code page of UTF-8",
         "#pragma code_page(65001)\n#pragma warning(disable: 4)\nLTEXT \"x\", 9, 0, 0, 1, 1", 9},
        {"not, unary plus and an undefined name in a condition",
         "#if !defined(NOPE) && +2 > 1 && NOPE == 0\nLTEXT \"x\", 10, 0, 0, 1, 1\n#endif", 10},
        {"a comment in an unread branch hides a directive",
         "#if 0\nLTEXT /* over\n#endif */\n#endif\nLTEXT \"x\", 11, 0, 0, 1, 1", 11},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The body starts on a line of its own, as a directive must, and so the directives here
        // are read in the middle of a dialog and not just between resources.
        const Parsed p = parse(std::string("D DIALOG 0, 0, 1, 1\nBEGIN\n") + row.body + "\nEND\n", files);
        // The file is printed along with the line, because the error may lie in one of the
        // included headers.
        ASSERT_TRUE(p.ok) << p.error.file << ":" << p.error.line << ": " << p.error.reason;
        ASSERT_EQ(p.script.dialogs.size(), 1u);
        ASSERT_FALSE(p.script.dialogs[0].controls.empty());
        EXPECT_EQ(p.script.dialogs[0].controls[0].id, row.id);
    }
}

// Each expression groups one way in C and another way when two neighbouring levels trade places, so a
// binding out of order (say ^ and & swapped) or an operator that groups from the right gives another
// value. A statement's number takes the arithmetic and bit operators, an #if line the comparisons and
// logic operators beside them.
TEST(ResourceScript, OperatorsBindAsInC)
{
    struct Row {
        const char *expression;
        bool condition;   // read in an #if line (the value then only says true or false)
        int value;        // as C computes it; the comment gives the value of the other grouping
    };
    // In the first row & binds tighter, so 3 & 5 = 1 and 6 ^ 1 = 7. In the sixth the shift comes
    // first: 1 << 1 = 2 and 6 & 2 = 2. Among the conditions, 2 & 2 == 2 compares first, giving 2 &
    // 1 = 0, which is false. A new row needs an expression whose two groupings differ in value,
    // and for a condition they must differ in truth.
    const Row rows[] = {
        {"6 ^ 3 & 5", false, 7},     // (6 ^ 3) & 5 = 5
        {"5 & 3 ^ 6", false, 7},     // 5 & (3 ^ 6) = 5
        {"1 | 1 ^ 1", false, 1},     // (1 | 1) ^ 1 = 0
        {"1 ^ 1 | 1", false, 1},     // 1 ^ (1 | 1) = 0
        {"1 | 2 & 0", false, 1},     // (1 | 2) & 0 = 0
        {"6 & 1 << 1", false, 2},    // (6 & 1) << 1 = 0
        {"1 << 2 + 1", false, 8},    // (1 << 2) + 1 = 5
        {"2 + 3 * 4", false, 14},    // (2 + 3) * 4 = 20
        {"8 - 2 - 1", false, 5},     // 8 - (2 - 1) = 7
        {"16 / 4 / 2", false, 2},    // 16 / (4 / 2) = 8
        {"(6 ^ 3) & 5", false, 5},
        {"1 | 2 == 2", true, 1},     // (1 | 2) == 2 is false
        {"2 & 2 == 2", true, 0},     // (2 & 2) == 2 is true
        {"1 << 1 < 1", true, 0},     // 1 << (1 < 1) is true
        {"1 < 2 == 1", true, 1},     // 1 < (2 == 1) is false
        {"0 && 0 | 1", true, 0},     // (0 && 0) | 1 is true
        {"1 || 1 && 0", true, 1},    // (1 || 1) && 0 is false
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.expression);
        // A statement's expression is used as the control's id, so the id is its value. A
        // condition can only choose a branch: id 1 when it is true and 0 when it is false, which
        // is why the values of those rows are 1 or 0.
        const std::string body = row.condition ? std::string("#if ") + row.expression +
                                                     "\nLTEXT \"x\", 1, 0, 0, 1, 1\n#else\nLTEXT \"x\", 0, 0, 0, 1, 1\n#endif"
                                               : std::string("LTEXT \"x\", ") + row.expression + ", 0, 0, 1, 1";
        const Parsed p = parse("D DIALOG 0, 0, 1, 1\nBEGIN\n" + body + "\nEND\n");
        ASSERT_TRUE(p.ok) << p.error.line << ": " << p.error.reason;
        ASSERT_EQ(p.script.dialogs.size(), 1u);
        // Exactly one control also shows that just one branch of the #if was read.
        ASSERT_EQ(p.script.dialogs[0].controls.size(), 1u);
        EXPECT_EQ(p.script.dialogs[0].controls[0].id, row.value);
    }
}

TEST(ResourceScript, MenuWithPopupsItemsSeparatorsAndHelp)
{
    // The options after the ids, with or without a comma between them, have to be accepted, but no
    // check below looks at CHECKED, GRAYED, INACTIVE or MENUBREAK. The inner popup uses braces
    // inside BEGIN and END, so both pairs must nest in each other.
    const Parsed p = parse(R"(
#define IDM_NEW 101
#define IDM_EXIT 102
#define IDM_ABOUT 103
Menu MENU DISCARDABLE
BEGIN
    POPUP "&Datei"
    BEGIN
        MENUITEM "&Neu", IDM_NEW, CHECKED
        MENUITEM SEPARATOR
        MENUITEM "&Ende", IDM_EXIT, GRAYED INACTIVE
        POPUP "&Mehr"
        {
            MENUITEM "Tief", 7, MENUBREAK
        }
    END
    POPUP "&Hilfe", HELP
    BEGIN
        MENUITEM "&Info...", IDM_ABOUT
    END
END
)");
    ASSERT_TRUE(p.ok) << p.error.line << ": " << p.error.reason;
    const MenuTemplate *menu = p.script.menu("Menu");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 2u);
    // A reference into p.script, as is help below; the size checks before them make sure the
    // elements exist.
    const MenuItemTemplate &file = menu->items[0];
    EXPECT_EQ(file.text, "&Datei");
    EXPECT_TRUE(file.popup);
    EXPECT_FALSE(file.help);
    // A separator and a nested popup each take a place in the list like any item: &Neu, the
    // separator, &Ende and &Mehr make four.
    ASSERT_EQ(file.items.size(), 4u);
    EXPECT_EQ(file.items[0].text, "&Neu");
    EXPECT_EQ(file.items[0].id, 101);
    EXPECT_FALSE(file.items[0].popup);
    // A separator is told by its flag. It is written with a keyword in place of text and id, and
    // the item after it must not inherit the flag.
    EXPECT_TRUE(file.items[1].separator);
    EXPECT_EQ(file.items[2].text, "&Ende");
    EXPECT_EQ(file.items[2].id, 102);
    EXPECT_FALSE(file.items[2].separator);
    EXPECT_TRUE(file.items[3].popup);
    ASSERT_EQ(file.items[3].items.size(), 1u);
    EXPECT_EQ(file.items[3].items[0].id, 7);
    const MenuItemTemplate &help = menu->items[1];
    EXPECT_EQ(help.text, "&Hilfe");
    // HELP marks just the popup it follows; the first popup is checked above to be without it.
    EXPECT_TRUE(help.help);
    ASSERT_EQ(help.items.size(), 1u);
    EXPECT_EQ(help.items[0].text, "&Info...");
    EXPECT_EQ(help.items[0].id, 103);
}

TEST(ResourceScript, IconsAndSkippedResourceKinds)
{
    // The version block has one BEGIN and END inside another, so skipping must count the depth:
    // stopping at the first END would leave the second to be read as a resource. The types come as
    // words, as the bare number 24, with a body or with only a file name. The dialog at the end
    // shows that the reader finds its way back after all of them.
    const Parsed p = parse(R"(
LANGUAGE 7, 1
ICON_1 ICON DISCARDABLE "varnholt.ico"
STRINGTABLE DISCARDABLE
BEGIN
    1, "eins"
END
1 VERSIONINFO
FILEVERSION 1,0,2,0
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        VALUE "FileDescription", "Varnholt"
    END
END
DATA RCDATA { 1, 2, "drei" }
1 24 "app.manifest"
PIC BITMAP "bild.bmp"
AFTER DIALOG 0, 0, 1, 1 BEGIN END
)");
    ASSERT_TRUE(p.ok) << p.error.line << ": " << p.error.reason;
    ASSERT_EQ(p.script.icons.size(), 1u);
    EXPECT_EQ(p.script.icons[0].name, "ICON_1");
    // The icon's file is kept as a name only. The resolver holds no files here, and the parse
    // succeeds all the same.
    EXPECT_EQ(p.script.icons[0].file, "varnholt.ico");
    ASSERT_EQ(p.script.dialogs.size(), 1u);
    EXPECT_EQ(p.script.dialogs[0].name, "AFTER");
    EXPECT_TRUE(p.script.menus.empty());
}

// Read with its dialogs skipped, a script gives the same menus and icons as read whole, and no dialog;
// what stands inside a skipped dialog is not read, but its statement must still end.
TEST(ResourceScript, SkippedDialogsLeaveMenusAndIcons)
{
    // Shared by the full script and the strange one further down, so both modes are asked for the
    // same menu and icon.
    const std::string menuAndIcon = R"(
ICON_1 ICON "varnholt.ico"
Menu MENU
BEGIN
    POPUP "&Datei"
    BEGIN
        MENUITEM "&Ende", 102
    END
END
)";
    // Calls the parser directly because the parse helper has no parameter for the dialog mode.
    const auto read = [](const std::string &text, Dialogs dialogs) {
        Parsed p;
        p.ok = parseResourceScript(text, "test.rc", resolverOf({}), p.script, p.error, dialogs);
        return p;
    };
    // The menu and icon stand between two dialogs, so a skip that runs past the END of A would
    // lose them, and one that stops short would read the rest of A as resources. B is closed by
    // braces instead of BEGIN and END, and a skip has to know both.
    const std::string dialogs = std::string(styles) + R"(
A DIALOGEX DISCARDABLE 0, 0, 100, 50, 7
STYLE WS_POPUP | WS_CAPTION
CAPTION "Erster"
FONT 8, "Helv"
BEGIN
    CONTROL "Eins", IDOK, "BorBtn", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 5, 30, 12
END
)" + menuAndIcon + "B DIALOG 0, 0, 20, 20 { PUSHBUTTON \"OK\", IDOK, 1, 1, 10, 10 }\n";
    // The same text is read in both modes. The full read proves that the script itself is sound
    // and holds two dialogs, so the empty list of the other comes from skipping.
    const Parsed whole = read(dialogs, Dialogs::Read);
    const Parsed skipped = read(dialogs, Dialogs::Skip);
    ASSERT_TRUE(whole.ok) << whole.error.line << ": " << whole.error.reason;
    ASSERT_TRUE(skipped.ok) << skipped.error.line << ": " << skipped.error.reason;
    EXPECT_EQ(whole.script.dialogs.size(), 2u);
    EXPECT_TRUE(skipped.script.dialogs.empty());
    ASSERT_EQ(skipped.script.icons.size(), 1u);
    EXPECT_EQ(skipped.script.icons[0].file, "varnholt.ico");
    const MenuTemplate *menu = skipped.script.menu("Menu");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 1u);
    ASSERT_EQ(menu->items[0].items.size(), 1u);
    EXPECT_EQ(menu->items[0].items[0].text, "&Ende");
    EXPECT_EQ(menu->items[0].items[0].id, 102);

    // Inside a dialog the reader builds, an unknown statement is an error; skipped, it goes unseen.
    const std::string strange = "C DIALOG 0, 0, 10, 10\nBEGIN\n    WHATEVER 1, 2\nEND\n" + menuAndIcon;
    // WHATEVER is no control statement, so the same text fails in one mode and passes in the
    // other.
    EXPECT_FALSE(read(strange, Dialogs::Read).ok);
    EXPECT_TRUE(read(strange, Dialogs::Skip).ok);

    // A skipped dialog without its END, or without a BEGIN, still fails, at the end of the file.
    for (const char *open : {"D DIALOG 0, 0, 10, 10\nBEGIN\n    PUSHBUTTON \"OK\", 1, 1, 1, 9, 9\n",
                             "D DIALOG 0, 0, 10, 10\nCAPTION \"x\"\n"}) {
        SCOPED_TRACE(open);
        const Parsed p = read(open, Dialogs::Skip);
        EXPECT_FALSE(p.ok);
        // Only a part of the reason is compared. The first text lacks its END; in the second the
        // search for a BEGIN runs to the end of the file.
        EXPECT_NE(p.error.reason.find("unexpected end of file in DIALOG"), std::string::npos) << p.error.reason;
    }
}

TEST(ResourceScript, EmptyScriptHoldsNoTemplates)
{
    // Having nothing to build is a success, not an error: an empty text, comments alone and a
    // definition alone all parse.
    for (const char *text : {"", "// nothing\n/* at all */\n", "#define A 1\n"}) {
        SCOPED_TRACE(text);
        const Parsed p = parse(text);
        EXPECT_TRUE(p.ok) << p.error.reason;
        EXPECT_TRUE(p.script.dialogs.empty());
    }
}

TEST(ResourceScript, BrokenScriptsGiveFileLineAndReason)
{
    const Files files = {
        {"bad.h", "#define A 1\n\n@\n"},
        {"self.h", "#include \"self.h\"\n"},
        {"open.h", "#ifndef OPEN_H\n#define OPEN_H\n"},
    };
    // 500 open parentheses around a single 1 are valid in form; the reader has to give up at a
    // limit of its own instead of recursing once for each of them.
    std::string deepParens = "D DIALOG 0, 0, 1, 1 BEGIN LTEXT \"x\", ";
    deepParens += std::string(500, '(') + "1" + std::string(500, ')') + ", 0, 0, 1, 1 END";
    // The 40 popups are never closed, so the nesting limit must strike before the text runs out;
    // otherwise the reason would be an unexpected end of the file.
    std::string deepMenu = "M MENU BEGIN ";
    for (int i = 0; i < 40; ++i)
        deepMenu += "POPUP \"p\" BEGIN ";
    std::string bigMacro = "#define M0 1\n";
    for (int i = 1; i < 30; ++i)
        bigMacro += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " | M" +
                    std::to_string(i - 1) + "\n";
    bigMacro += "D DIALOG 0, 0, 1, M29 BEGIN END\n";

    // The script is a std::string here, not a pointer, because some of the rows use the texts
    // built above.
    struct Row {
        const char *name;
        std::string script;
        int line;
        const char *file;
        const char *reason;
    };
    const Row rows[] = {
        {"unknown control statement", "D DIALOG 0, 0, 1, 1\nBEGIN\n  FOO \"x\", 1, 0, 0, 1, 1\nEND", 3, "test.rc",
         "unknown control statement FOO"},
        {"missing comma after the id", "D DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"x\", 1\n  0, 0, 1, 1\nEND", 4, "test.rc",
         "expected ',' after the control id, found 0"},
        {"adjacent literals are not joined", "D DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"a\" \"b\", 1, 0, 0, 1, 1\nEND", 3,
         "test.rc", "expected ',' after the control text, found a string"},
        {"lines counted across CR LF", "D DIALOG 0, 0, 1, 1\r\nBEGIN\r\n\r\n  FOO\r\nEND\r\n", 4, "test.rc",
         "unknown control statement FOO"},
        {"missing include", "\n#include \"x.h\"\n", 2, "test.rc", "#include file not found: x.h"},
        {"unterminated string", "D DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"x, 1, 0, 0, 1, 1\nEND", 3, "test.rc",
         "unterminated string"},
        {"unknown style name", "D DIALOG 0, 0, 1, 1\nSTYLE WS_FOO\nBEGIN\nEND", 2, "test.rc", "unknown name WS_FOO"},
        {"error inside an included file", "\n#include \"bad.h\"\n", 3, "bad.h", "unexpected character '@'"},
        {"defined names keep their case", "#define WS_GROUP 1\nD DIALOG 0, 0, 1, 1 STYLE ws_group BEGIN END", 2,
         "test.rc", "unknown name ws_group"},
        {"unterminated comment", "D DIALOG 0, 0, 1, 1\n/* open\n\nBEGIN END", 2, "test.rc", "unterminated comment"},
        {"else without if", "#else\n", 1, "test.rc", "#else without #if"},
        {"endif without if", "\n\n#endif\n", 3, "test.rc", "#endif without #if"},
        {"ifdef without endif", "\n#ifdef X\nD DIALOG 0, 0, 1, 1 BEGIN END\n", 2, "test.rc", "#ifdef without #endif"},
        {"open group in a header", "#include \"open.h\"\n", 1, "open.h", "#ifndef without #endif"},
        {"other code page", "#pragma code_page(1252)\n", 1, "test.rc",
         "unsupported code page 1252: the script is read as UTF-8, code_page(65001)"},
        {"end of file inside a dialog", "D DIALOG 0, 0, 1, 1\nBEGIN\n  LTEXT \"x\", 1, 0, 0, 1, 1\n", 3, "test.rc",
         "unexpected end of file in dialog D, expected END"},
        {"missing BEGIN", "D DIALOG 0, 0, 1, 1\nCAPTON \"x\"\nBEGIN END", 2, "test.rc",
         "expected BEGIN after the options of dialog D, found CAPTON"},
        {"unknown menu option", "M MENU\nBEGIN\n  MENUITEM \"a\", 1, BOLD\nEND", 3, "test.rc", "unknown menu option BOLD"},
        {"menu item without comma", "M MENU\nBEGIN\n  MENUITEM \"a\" 1\nEND", 3, "test.rc",
         "expected ',' after the menu item text, found 1"},
        {"division by zero", "D DIALOG 0, 0, 1, 4 / (1 - 1) BEGIN END", 1, "test.rc", "division by zero"},
        {"duplicate dialog", "D DIALOG 0, 0, 1, 1 BEGIN END\nd DIALOG 0, 0, 1, 1 BEGIN END", 2, "test.rc",
         "duplicate dialog d"},
        {"duplicate menu", "M MENU BEGIN END\n\nm MENU\nBEGIN\nEND", 3, "test.rc", "duplicate menu m"},
        {"macros naming each other", "#define A B\n#define B A\nD DIALOG 0, 0, 1, A BEGIN END", 3, "test.rc",
         "unknown name A"},
        {"function-like macro", "#define F(x) x\nD DIALOG 0, 0, 1, F(1) BEGIN END", 2, "test.rc",
         "macro F takes arguments, which the reader does not support"},
        {"include of itself", "#include \"self.h\"", 1, "self.h", "#include nested too deeply: self.h"},
        {"deep parentheses", deepParens, 1, "test.rc", "expression nested too deeply"},
        {"deep menu", deepMenu, 1, "test.rc", "menus nested too deeply"},
        {"exponential macro", bigMacro, 31, "test.rc", "macro expansion too large"},
        {"invalid UTF-8", "D DIALOG 0, 0, 1, 1\nCAPTION \"\xC3\x28\"\nBEGIN END", 2, "test.rc",
         "invalid UTF-8 in a string"},
        {"UTF-8 of a surrogate", "D DIALOG 0, 0, 1, 1\nCAPTION \"\xED\xA0\x80\"\nBEGIN END", 2, "test.rc",
         "invalid UTF-8 in a string"},
        {"UTF-8 cut short", "D DIALOG 0, 0, 1, 1\nCAPTION \"a\xE2\x82\"\nBEGIN END", 2, "test.rc",
         "invalid UTF-8 in a string"},
        {"UTF-8 continuation byte alone", "D DIALOG 0, 0, 1, 1\nCAPTION \"\x80\"\nBEGIN END", 2, "test.rc",
         "invalid UTF-8 in a string"},
        {"bad number", "D DIALOG 0, 0, 12ab, 1 BEGIN END", 1, "test.rc", "bad number 12ab"},
        {"unexpected character", "D DIALOG 0, 0, 1, 1 BEGIN\nLTEXT \"x\", 1, 0, 0, 1, 1 @\nEND", 2, "test.rc",
         "unexpected character '@'"},
        {"unknown resource type", "D DIALOGG 0, 0, 1, 1", 1, "test.rc", "unknown resource type DIALOGG"},
        {"unknown control class word", "D DIALOG 0,0,1,1 BEGIN CONTROL \"x\", 1, BorBtn, 0, 0,0,1,1 END", 1,
         "test.rc", "unknown control class BorBtn (a class name of our own is written in quotes)"},
        {"NOT outside a style", "D DIALOG 0, 0, NOT 1, 1 BEGIN END", 1, "test.rc",
         "NOT stands only in a style, before a style name"},
        {"error directive", "\n#error kaputt\n", 2, "test.rc", "#error kaputt"},
        {"unknown directive", "#inclde \"x.h\"\n", 1, "test.rc", "unknown preprocessor directive #inclde"},
        {"resource without type", "D\n", 1, "test.rc", "expected a resource type after D, found the end of the file"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The headers are on offer to all rows, though only those with a matching #include read
        // them.
        const Parsed p = parse(row.script, files);
        EXPECT_FALSE(p.ok);
        // The line counts within the file named by the next check, not within the script that
        // included it.
        EXPECT_EQ(p.error.line, row.line);
        EXPECT_EQ(p.error.file, row.file);
        // Compared in full, so the wording of each message is fixed by this table and a change in
        // the reader's text has to be made here too.
        EXPECT_EQ(p.error.reason, row.reason);
        // This holds even for the duplicate dialog, where the first D had been read completely
        // before the error came.
        EXPECT_TRUE(p.script.dialogs.empty()) << "a failed parse leaves no templates behind";
    }
}

TEST(ResourceScript, UnnamedScriptAndMissingResolver)
{
    ResourceScript script;
    ParseError error;
    // Leaves out the script's name, and the error then calls it "script". A resolver without a
    // function must act like one that finds nothing: the include fails with the usual reason.
    EXPECT_FALSE(parseResourceScript("#include \"a.h\"\n", IncludeResolver(), script, error));
    EXPECT_EQ(error.file, "script");
    EXPECT_EQ(error.reason, "#include file not found: a.h");
}

} // namespace
