// The program's dialog templates and menu as the program's users see them, written out a second time
// by hand: every resource reader's result (our own script reader, the standard resource compiler's
// output read back) is held against these tables.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "rcscript/resource_script.h"

namespace rt {

// Standard window and control style bits, spelled out here as numbers so that a wrong value in the
// script's headers shows up.
constexpr std::uint32_t kChild = 0x40000000, kVisible = 0x10000000, kGroup = 0x00020000,
                        kTabStop = 0x00010000, kBorder = 0x00800000;
// The bits add up as 0x80000000 pop-up, 0x00C00000 caption, 0x00080000 system menu and 0x80 modal
// frame. Bit 0x40 (DS_SETFONT) is clear, so a matching template carries no font size or name,
// which is why expectDialogsMatchTable expects an empty fontName.
constexpr std::uint32_t kCaptionedDialog = 0x80C80080;   // pop-up, caption, system menu, modal frame
// Only the ABOUT row uses this value, together with an empty caption text. The font bit 0x40 is
// clear here as well.
constexpr std::uint32_t kAboutDialog = 0x80000080;       // pop-up with a modal frame, no caption

// One control per row: "<kind> <id> <flags> <x>,<y> <w>x<h> <text>", where kind is R radio button,
// C check box, B push button, D default push button, < | > static text left, centred, right, F frame,
// H horizontal line, V vertical line, E edit field; flags are g (group), t (tab stop) or -.
struct DialogRow {
    // Looked up without regard to case by findDialog, and compared exactly only when the caller
    // asks for exactCase.
    const char *name;
    // Compared byte for byte whichever reader made the result. An empty string stands for a dialog
    // without caption text.
    const char *caption;
    // Position and size in dialog units, as the DIALOG statement gives them, not in pixels.
    int x, y, width, height;
    // The whole style word is compared, so a missing bit fails the test just as an extra one does.
    std::uint32_t style;
    // Rows stand in the order of the template's controls, because row i is compared with control
    // i. Moving a row without moving the control in the script breaks the match.
    std::vector<const char *> controls;
};

// One table row in expanded form, with the fields that can be compared directly with a
// ControlTemplate. The class name and the style are not written in the row; expandRow derives them
// from the kind letter and the flags. The defaults are what remains of a field when its row cannot
// be parsed that far.
struct ExpectedControl {
    char kind = 0;
    int id = 0;
    std::string flags;
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    std::string className;
    std::uint32_t style = 0;
};

// Parses one row and works out its class and style. A bad row is reported with non-fatal checks,
// since gtest's ASSERT macros need a function returning void and this one returns a value. For "R
// 102 gt 25,24 35x10 Level 1" the style becomes 0x40000000 + 0x10000000 + 9 + 0x20000 + 0x10000 =
// 0x50030009, and the text is "Level 1".
inline ExpectedControl expandRow(const char *row)
{
    ExpectedControl c;
    // Room for the seven characters that %7s may store and the terminating zero. The two sizes
    // have to change together.
    char flags[8] = {};
    // Stays 0 when sscanf stops before it reaches %n, which is how the text step below recognises
    // a row that was not read completely.
    int consumed = 0;
    // The blank before %n skips the space after the height, so consumed is the offset of the first
    // character of the text. %n is not counted in the return value, hence 7 fields and not 8. The
    // leading %c does not skip white space, so the kind letter has to be the very first character
    // of a row.
    int fields = std::sscanf(row, "%c %d %7s %d,%d %dx%d %n", &c.kind, &c.id, flags, &c.x, &c.y, &c.width,
                             &c.height, &consumed);
    EXPECT_EQ(fields, 7) << "bad table row: " << row;
    c.flags = flags;
    // The text is the rest of the row unchanged: inner and trailing blanks are kept, so "IR " in
    // TARGETING expects its final blank. A row that ends after the size, like those of most frames
    // and edit fields, gives an empty text.
    c.text = consumed > 0 ? std::string(row + consumed) : std::string();
    // The part of the style that depends on the kind. Several kinds share a class and differ in
    // this number alone: F, H and V are all BorShade with 1, 2 and 3, while B and D are both
    // BorBtn with 0 and 1.
    std::uint32_t kindStyle = 0;
    switch (c.kind) {
    case 'R': c.className = "BorRadio"; kindStyle = 9; break;
    case 'C': c.className = "BorCheck"; kindStyle = 3; break;
    case 'B': c.className = "BorBtn"; kindStyle = 0; break;
    case 'D': c.className = "BorBtn"; kindStyle = 1; break;
    case '<': c.className = "BorStatic"; kindStyle = 0; break;
    case '|': c.className = "BorStatic"; kindStyle = 1; break;
    case '>': c.className = "BorStatic"; kindStyle = 2; break;
    case 'F': c.className = "BorShade"; kindStyle = 1; break;
    case 'H': c.className = "BorShade"; kindStyle = 2; break;
    case 'V': c.className = "BorShade"; kindStyle = 3; break;
    // The one kind here with a standard Windows class. A compiled template can store that class as
    // ordinal 0x81, which controlClass turns back into "EDIT", so the same name serves both
    // readers.
    case 'E': c.className = "EDIT"; kindStyle = 0x80 | kBorder; break;   // ES_LEFT | ES_AUTOHSCROLL
    // An unknown letter fails the test but still yields a control, with an empty class name and no
    // kind bits, so the comparisons that follow will report it too.
    default: ADD_FAILURE() << "bad kind in table row: " << row;
    }
    // Child and visible are assumed for every row, so they have no flag letter. A hidden control
    // could not be written in this table without a new letter.
    c.style = kChild | kVisible | kindStyle;
    // The flags are searched for single letters, so "gt" and "tg" mean the same, and "-" simply
    // contains neither letter.
    if (c.flags.find('g') != std::string::npos)
        c.style |= kGroup;
    if (c.flags.find('t') != std::string::npos)
        c.style |= kTabStop;
    return c;
}

// Gives the expected dialogs. The order of the dialogs does not matter, since they are looked up
// by name, but the names must differ even when case is ignored, or findDialog would return the
// same dialog for two rows.
inline const std::vector<DialogRow> &dialogTable()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Captions and texts have to be UTF-8 like the strings of ByteReader::utf16, otherwise a word
    // with an umlaut such as "Wählen" would not compare equal.
    static const std::vector<DialogRow> rows = {
        {"CALHO", "Hold Out - Kaliber", 18, 18, 189, 107, kCaptionedDialog, {
            "R 101 t 7,22 128x9 .22 (Schaden: 4L, 4 Schuss im Clip)",
            "R 102 t 7,31 133x10 9 mm (Schaden: 5L, 4 Schuss im Clip)",
            "R 103 t 7,40 127x10 .40 (Schaden: 4M, 2 Schuss im Clip)",
            "R 104 t 7,50 129x10 .44 (Schaden: 5M, 2 Schuss im Clip)",
            "R 105 t 7,60 130x10 .45 (Schaden: 5M, 2 Schuss im Clip)",
            "R 106 t 7,70 171x10 .50 (Schaden: 6M, 1 Schuss Klappmechanismus)",
            "D 1 - 78,84 32x20 Button",
            "< -1 - 31,10 126x8 Bitte wählen Sie das Kaliber der Waffe",
            "F -1 - 6,7 176x74 ",
            "H -1 - 13,19 163x2 ",
        }},
        {"CALLP", "Leichte Pistole - Kaliber", 18, 18, 154, 89, kCaptionedDialog, {
            "| -1 g 13,13 127x8 Wählen Sie das Kaliber für die Waffe",
            "R 101 t 9,29 129x10 .22 (Schaden: 5L, 15 Schuss im Clip)",
            "R 102 t 9,39 129x10 .38 (Schaden: 6L, 10 Schuss im Clip)",
            "R 103 t 9,49 137x10 9mm (Schaden: 6L, 12 Schuss im Clip)",
            "H -1 - 14,25 126x2 ",
            "F -1 - 6,10 141x53 ",
            "D 1 t 61,66 32x20 Button",
        }},
        {"CALHP", "Schwere Pistole - Kaliber", 18, 18, 161, 116, kCaptionedDialog, {
            "| -1 g 12,11 115x8 Wählen Sie das Kaliber der Waffe",
            "R 101 t 12,25 139x10 .357 (Schaden: 8M, 10 Schuss im Clip)",
            "R 102 t 12,35 139x10 .40 (Schaden: 9M, 10 Schuss im Clip)",
            "R 103 t 12,45 141x10 10mm (Schaden: 9M, 10 Schuss im Clip)",
            "R 104 t 12,55 128x10 .44 (Schaden: 9M, 8 Schuss im Clip)",
            "R 105 t 12,65 129x10 .45 (Schaden: 9M, 8 Schuss im Clip)",
            "R 106 t 12,75 133x10 .50 (Schaden: 10M, 6 Schuss im Clip)",
            "F -1 - 7,8 150x82 ",
            "D 1 t 64,93 32x20 Button",
        }},
        {"CALSMG", "Maschinenpistolen - Kaliber", 18, 18, 161, 78, kCaptionedDialog, {
            "< -1 g 11,8 114x8 Wählen Sie das Kaliber der Waffe",
            "R 101 t 9,20 139x10 9mm (Schaden: 6M, 20 Schuss im Clip)",
            "R 102 t 9,30 142x10 10mm (Schaden: 7M, 15 Schuss im Clip)",
            "R 103 t 9,39 134x10 .45 (Schaden: 8M, 10 Schuss im Clip)",
            "F -1 - 7,6 147x45 ",
            "D 1 t 64,55 32x20 Button",
        }},
        {"CALSH", "Shotgun - Kaliber", 18, 18, 183, 82, kCaptionedDialog, {
            "< -1 g 10,10 118x8 Wählen Sie das Kaliber der Waffe",
            "R 101 t 8,23 165x10 10 gauge (Schaden: 11S, 8 Schuss im Magazin)",
            "R 102 t 8,33 166x10 12 gauge (Schaden: 10S, 8 Schuss im Magazin)",
            "R 103 t 8,43 162x10 16 gauge (Schaden: 9S, 8 Schuss im Magazin)",
            "F 104 - 7,9 169x47 ",
            "D 1 t 75,60 32x20 Button",
        }},
        {"CALSR", "Sportgewehr - Kaliber", 18, 18, 169, 78, kCaptionedDialog, {
            "< -1 g 16,10 113x8 Wählen Sie das Kaliber der Waffe",
            "R 101 t 6,21 153x10 .30-06 (Schaden: 7S, 5 Schuss im Magazin)",
            "R 102 t 6,31 148x10 .308 (Schaden: 8S, 8 Schuss im Magazin)",
            "R 103 t 6,41 158x10 7.62mm (Schaden: 9S, 5 Schuss im Magazin)",
            "F -1 - 4,9 161x44 ",
            "D 1 t 68,56 32x20 Button",
        }},
        {"CALSN", "Scharfschützengewehr - Kaliber", 18, 18, 183, 79, kCaptionedDialog, {
            "< -1 g 13,9 112x8 Wählen Sie das Kaliber der Waffe",
            "R 101 t 8,19 131x10 .50 (Schaden: 14T, 8 Schuss im Clip)",
            "R 102 t 8,29 167x10 5,56mm (Schaden: 10M, 10 Schuss im Magazin)",
            "R 103 t 8,39 165x10 7,62mm (Schaden: 14S, 10 Schuss im Magazin)",
            "F -1 - 5,6 173x46 ",
            "D 1 t 75,57 32x20 Button",
        }},
        {"CALAR", "Strumgewehr - Kaliber", 18, 18, 170, 80, kCaptionedDialog, {
            "< -1 g 16,11 113x8 Wählen Sie das Kaliber der Waffe",
            "R 101 t 10,22 133x10 .308 (Schaden: 8S, 20 Schuss im Clip)",
            "R 102 t 10,32 148x10 5.56mm (Schaden: 8M, 20 Schuss im Clip)",
            "R 103 t 10,41 150x10 7.62mm (Schaden: 9M, 20 Schuss im Clip)",
            "F -1 - 6,9 157x44 ",
            "D 1 t 69,58 32x20 Button",
        }},
        {"FIREARMFEATURES", "Feuerwaffen - Features", 18, 18, 228, 163, kCaptionedDialog, {
            "F -1 - 7,8 213x31 ",
            "< -1 - 50,11 127x8 Nicht verfügbarer Raum für Equipment",
            "C 101 t 15,25 34x10 Aufsatz",
            "C 105 t 180,25 34x10 Unter",
            "C 102 t 55,25 34x10 Lauf",
            "C 103 t 99,25 34x10 Griff",
            "C 104 t 139,25 34x10 Stütze",
            "F -1 - 7,46 213x40 ",
            "< -1 g 79,49 70x8 Kostruktionsmethode",
            "R 106 t 19,60 70x10 Stahlkonstruktion",
            "R 107 t 19,71 93x10 Verbundkonstruktion (std)",
            "R 108 t 125,60 67x10 Polymer Design",
            "R 109 t 125,71 86x10 Keramik Konstruktion",
            "D 1 t 98,140 32x20 Button",
            "| -1 g 99,94 29x8 Anderes",
            "C 110 t 12,105 82x10 Gewichtsreduzierung",
            "< -1 - 96,106 51x8 Level (max. 5):",
            "E 111 t 151,104 16x12 ",
            "C 112 t 12,118 79x10 Kompaktes Design",
            "< -1 - 96,119 49x8 Level (max. 5):",
            "E 113 t 151,117 16x12 ",
            "F -1 - 7,93 213x40 ",
        }},
        {"AMMOFEATURES", "Munitions Features", 18, 18, 142, 111, kCaptionedDialog, {
            "< -1 - 8,7 121x16 Wenn die Waffe zusätzliche (oder weniger) Munition haben soll als per ",
            "< -1 - 8,23 121x16 Kaliberauswahl vorgegeben ist, bitte hier die Änderung vornehmen.",
            "R 101 t 10,71 74x10 keine Veränderung",
            "R 102 t 10,61 68x10 Weniger Munition",
            "R 103 t 10,51 59x10 Mehr Munition",
            "< -1 g 80,57 28x8 Schuss:",
            "E 104 t 110,55 16x12 ",
            "F 105 - 6,6 130x78 ",
            "D 1 t 55,88 32x20 Button",
        }},
        {"FIREMODE", "Feuermodus", 18, 18, 174, 124, kCaptionedDialog, {
            "R 102 t 9,37 83x10 Halbautomatisch (HM)",
            "R 101 t 9,27 83x10 Einzelschuss (EM)",
            "< -1 g 10,9 156x8 Hier wird der Feuermodus der Waffe bestimmt.",
            "H -1 - 11,22 153x1 ",
            "C 103 t 9,55 57x10 Salvenmodus",
            "> -1 - 74,55 79x16 (Nur: SP, Automatik, MP, Shot, Sturm)",
            "C 104 t 9,76 64x10 Automatikmodus",
            "> -1 - 74,76 79x18 (Nur: Automatik, MP, Sturm)",
            "F 105 - 6,7 162x89 ",
            "D 1 t 71,101 32x20 Button",
        }},
        {"FIREMETHOD", "Fireing Method", 18, 18, 165, 92, kCaptionedDialog, {
            "< -1 - 10,9 140x9 Bestimmen Sie die Art des Kugelaustoßes",
            "R 101 t 41,20 74x10 Recoil Operated",
            "R 102 t 41,30 59x10 Blowback",
            "R 103 t 41,40 73x10 Delayed Blowback",
            "R 104 t 41,50 58x10 Gas Operated",
            "F -1 - 9,6 147x57 ",
            "D 1 t 66,67 32x20 Button",
        }},
        {"AMMOFEED", "Munitions Zufuhr", 18, 18, 209, 124, kCaptionedDialog, {
            "R 101 t 8,19 41x10 Standart",
            "R 102 t 8,55 43x10 Reversed",
            "R 103 t 8,65 44x10 Top-Feed",
            "R 104 t 8,75 46x10 Belt-Feed",
            "D 1 t 88,100 32x20 Button",
            "< -1 g 14,8 127x8 Von wo soll die Munition in die Waffe?",
            "< -1 - 50,20 150x16 Pistolen benutzen Im-Griff Magazin. Shotguns besitzen ein internes Magazin.",
            "< -1 - 50,36 150x16 Gewehre und LMGs benutzen einfuhr vor dem Auslösemechanismus.",
            "< -1 - 54,56 126x8 Nur für Gewehre und LMGs erhältlich",
            "< -1 - 54,65 122x8 Nur für Gewehre und LMGs erhältlich",
            "< -1 - 55,76 125x17 Nur für Sturmgewehre und schwerere Waffen erhältlich",
            "F -1 - 6,5 197x92 ",
            "H -1 - 22,53 165x2 ",
        }},
        {"AMMOLOAD", "Munitions Einfuhr", 18, 18, 193, 154, kCaptionedDialog, {
            "| -1 - 34,8 132x8 Wie soll die Munition in die Waffe?",
            "R 101 t 8,21 41x10 Clip (Std)",
            "R 102 t 8,31 40x10 Magazin",
            "R 103 t 8,57 39x10 Trommel",
            "R 104 t 8,67 81x10 Klappmechanismus",
            "R 105 t 8,94 81x10 Zylinder (\"Revolver\")",
            "< -1 g 15,41 134x16 Für Gewehre und Shotguns, inkompatibel mit Salven- und Vollautomatikmodus",
            "< -1 - 69,33 86x8 Level (max: 8 Sh, 16 Gew)",
            "E 106 t 157,31 16x12 ",
            "< -1 - 105,59 51x8 Level (max. 5)",
            "E 107 t 157,57 16x12 ",
            "< -1 - 15,77 133x17 Old-Style Sportgewehre, HO-Pistolen, Shotguns. Max.Muni = Anz. Läufe!",
            "< -1 - 15,104 134x16 Max. Muni = 6. Kein Salven- und Vollautomatik Modus!",
            "F -1 - 7,7 179x122 ",
            "D 1 t 80,131 32x20 Button",
            "< -1 - 128,85 36x8 Anz. Läufe",
            "E 108 t 164,83 16x12 ",
        }},
        {"RECOILFEATURES", "Rückstoß Features", 18, 18, 194, 156, kCaptionedDialog, {
            "R 104 t 9,48 60x10 kein Gas Ventil",
            "R 102 t 9,28 125x10 Gas Ventil (Benötigt \"Lauf\" Platz)",
            "R 103 t 9,38 141x10 Verb. Gas Ventil (Benötigt \"Lauf\" Platz)",
            "C 101 t 10,10 80x10 Persönlicher Griff (-1)",
            "E 106 t 166,47 16x12 ",
            "< -1 g 74,49 91x8 Level des GasVent (max. 3)",
            "C 105 t 11,63 83x10 Interner Mechanismus",
            "E 107 t 146,62 16x12 ",
            "< -1 - 97,64 46x8 Level (max. 5)",
            "C 108 t 11,78 133x10 Shock Pads (Benötigen \"Stütze\" Platz)",
            "E 109 t 97,89 16x12 ",
            "< -1 - 44,91 52x8 Level (1 oder 2)",
            "D 1 t 80,134 32x20 Button",
            "F -1 - 6,8 180x122 ",
            "H -1 - 15,104 163x1 ",
            "C 110 t 11,109 120x10 interner Schalldämpfer installiert",
            "< -1 - 30,119 74x8 (Benötigt \"Lauf\" Platz)",
        }},
        {"TARGSEC", "Zielerfassung und Sicherheit", 18, 17, 165, 146, kCaptionedDialog, {
            "C 101 t 12,12 113x10 Smartgunverbindung installiert",
            "R 102 gt 25,24 35x10 Level 1",
            "R 103 t 25,34 35x10 Level 2",
            "R 104 gt 73,24 32x10 Intern",
            "R 105 t 73,34 32x10 Extern",
            "H -1 - 15,70 138x1 ",
            "C 106 t 12,74 90x10 Biometrische Sicherheit",
            "C 107 t 25,85 81x10 verbessertes System",
            "C 108 t 12,102 116x10 Transponder Sicherheitssystem",
            "F -1 - 6,8 153x108 ",
            "D 1 t 66,121 32x20 Button",
            "< -1 g 18,45 140x8 Wenn SGV extern, dann bitte Platz wählen",
            "R 109 t 45,55 38x10 Aufsatz",
            "R 110 t 95,55 32x10 Unter",
        }},
        {"TARGETING", "Zielerfassung", 18, 18, 201, 143, kCaptionedDialog, {
            "R 102 t 58,22 32x10 Nein",
            "R 101 t 21,22 32x10 Ja",
            "C 103 t 17,79 54x10 Laserpointer",
            "R 105 gt 98,80 54x10 Laserpointer",
            "R 106 t 98,90 77x9 Restlichtverstärker",
            "R 107 t 98,99 32x10 IR ",
            "D 1 t 84,120 32x20 Button",
            "V -1 - 86,57 2x54 ",
            "H -1 - 14,38 172x2 ",
            "F -1 - 10,8 181x107 ",
            "< -1 g 17,43 65x8 Wenn ja - welche?",
            "< -1 - 15,59 57x17 unter der Waffe montierte",
            "< -1 - 12,10 158x8 Sind Zielerfassungssysteme fest installiert?",
            "< -1 - 98,60 55x8 Waffenaufsätze",
        }},
        {"FINALWEPMODI", "EndModifikatoren", 18, 18, 168, 136, kCaptionedDialog, {
            "R 101 t 11,39 76x10 Die Waffe ist SOTA",
            "R 102 t 11,51 129x10 Die Waffe ist nicht mehr ganz SOTA",
            "R 103 t 11,62 133x11 Der Markt ist überflutet mit der Waffe",
            "H -1 - 19,76 131x2 ",
            "R 104 t 9,81 150x10 Markenname (Ares, Colt, HK, Walther usw.)",
            "R 105 t 9,92 64x10 billiges Immitat",
            "< -1 g 11,8 146x25 Zum Schluss noch einige Angaben um die endgültigen Werte der Waffe zu berechnen.",
            "D 1 t 68,112 32x20 Button",
            "F -1 - 7,5 155x101 ",
        }},
        {"ENDE", "Programmende?", 18, 18, 142, 77, kCaptionedDialog, {
            "| -1 g 26,17 90x19 Wollen Sie Varnholt wirklich beenden?",
            "F 101 - 10,9 122x40 ",
            "B 1 t 31,53 32x20 Button",
            "D 2 t 80,53 32x20 Button",
        }},
        {"ABOUT", "", 18, 8, 142, 218, kAboutDialog, {
            "| -1 - 15,10 112x17 Varnholt - Drevmark Version 1.02",
            "F -1 - 7,6 127x48 ",
            "| -1 - 15,29 112x8 Ein Werkzeug für Spielleiter",
            "| -1 - 15,39 112x8 Waffenbau nach dem Regelwerk",
            "F -1 - 7,63 127x127 ",
            "| -1 - 15,72 112x8 Freie Software",
            "| -1 - 15,84 112x8 Für Runden am Spieltisch",
            "H -1 - 15,98 112x2 ",
            "| -1 - 15,108 112x16 Fehler und Wünsche: siehe Hilfe",
            "| -1 - 15,132 112x16 Das Datenblatt steht nach jedem Entwurf in waffe.txt",
            "| -1 - 15,156 112x16 Hilfe: im Menü Hilfe",
            "D 1 t 55,193 32x20 Button",
        }},
    };
    return rows;
}

// Compares two names, on request without regard to case. Only the ASCII letters a to z are folded;
// the bytes of an umlaut in UTF-8 are compared as they are, and the result does not depend on the
// locale.
inline bool sameName(std::string_view a, std::string_view b, bool exactCase)
{
    // Has to come first: the loop runs over the length of a and indexes b with the same i, so
    // unequal lengths would read past the end of a shorter b.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Both sides are raised to capitals, so it does not matter which argument is the stored
        // name. "bordlg" and "BORDLG" are equal here, but differ with exactCase.
        if (!exactCase) {
            if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
            if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        }
        if (x != y)
            return false;
    }
    return true;
}

// Returns the first dialog with this name in any case, or nullptr. The pointer refers into
// script.dialogs, so it holds only while the script lives and that vector is not changed.
inline const DialogTemplate *findDialog(const ResourceScript &script, std::string_view name)
{
    for (const DialogTemplate &dialog : script.dialogs)
        if (sameName(dialog.name, name, false))
            return &dialog;
    return nullptr;
}

// Holds every dialog of a reader's result against the table. A standard resource compiler stores
// names and class names in capitals, so exactCase is false for its output.
inline void expectDialogsMatchTable(const ResourceScript &script, bool exactCase)
{
    // Together with the lookup below this finds surplus dialogs: the table's names are distinct,
    // so if the counts agree and each name is found, the script holds no other dialog. The check
    // is not fatal, so the single dialogs are still compared when the counts differ.
    EXPECT_EQ(script.dialogs.size(), dialogTable().size());
    for (const DialogRow &row : dialogTable()) {
        // Adds the dialog's name to the failure messages of this pass, which otherwise would not
        // tell which dialog a wrong x or width belongs to.
        SCOPED_TRACE(row.name);
        const DialogTemplate *dialog = findDialog(script, row.name);
        // Fatal because the pointer is used right after it. It leaves this function only, so the
        // rows behind a missing dialog go unchecked while the calling test carries on.
        ASSERT_NE(dialog, nullptr);
        // The lookup ignored case, so the exact spelling has to be checked separately for a reader
        // that keeps it.
        if (exactCase) {
            EXPECT_EQ(dialog->name, row.name);
        }
        EXPECT_EQ(dialog->caption, row.caption);
        EXPECT_EQ(dialog->x, row.x);
        EXPECT_EQ(dialog->y, row.y);
        EXPECT_EQ(dialog->width, row.width);
        EXPECT_EQ(dialog->height, row.height);
        EXPECT_EQ(dialog->style, row.style) << std::hex << dialog->style;
        // No dialog of the table uses extended styles, so there is no column for them and the
        // expected value is fixed at 0.
        EXPECT_EQ(dialog->exStyle, 0u);
        // Every dialog is expected to name this window class. A class given by ordinal would reach
        // this point as "#" and a number from decodeDialog, and would fail.
        EXPECT_TRUE(sameName(dialog->className, "bordlg", exactCase)) << dialog->className;
        EXPECT_EQ(dialog->fontName, "");
        // Fatal, because the loop indexes both lists with the same i and would run past the end of
        // a shorter dialog->controls.
        ASSERT_EQ(dialog->controls.size(), row.controls.size());
        for (std::size_t i = 0; i < row.controls.size(); ++i) {
            // The raw row serves as the trace text, so a failure shows the expected control as it
            // is written in the table.
            SCOPED_TRACE(row.controls[i]);
            const ExpectedControl want = expandRow(row.controls[i]);
            const ControlTemplate &got = dialog->controls[i];
            // Static texts and frames mostly carry -1. decodeDialog reads the id as a signed
            // 16-bit value, so a stored 0xFFFF arrives as -1 and matches the table.
            EXPECT_EQ(got.id, want.id);
            EXPECT_TRUE(sameName(got.className, want.className, exactCase)) << got.className;
            // Exact even when exactCase is false, since that flag concerns names and class names,
            // not the texts a user reads.
            EXPECT_EQ(got.text, want.text);
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.width, want.width);
            EXPECT_EQ(got.height, want.height);
            // Printed in hexadecimal so that a single wrong bit can be picked out: a missing tab
            // stop on a plain radio button shows as 0x50000009 against 0x50010009.
            EXPECT_EQ(got.style, want.style) << std::hex << "got 0x" << got.style << ", want 0x" << want.style;
            EXPECT_EQ(got.exStyle, 0u);
        }
    }
}

// The main menu: "P text" opens a pop-up ("P! text" one that stands at the right end), "- " is a
// separator, "<id> text" an item of the last pop-up.
inline const std::vector<const char *> &menuTable()
{
    // The rows are the menu tree flattened in display order, each pop-up followed by its items.
    // The "&" that marks the shortcut letter is part of the text. The blank in "- " is needed,
    // because expectMenuMatchesTable joins "- " and the separator's empty text.
    static const std::vector<const char *> rows = {
        "P &Datei",
        "117 &Letzte Waffe anzeigen",
        "- ",
        "101 &Ende",
        "P Neue &Waffe",
        "102 &Hold Out",
        "103 &Leichte Pistole",
        "104 &Automatik",
        "105 &Schwere Pistole",
        "- ",
        "106 &Maschinenpistole",
        "107 Sh&otgun",
        "108 Sport &Gewehr",
        "109 S&chaftschützengewehr",
        "110 Sturmgeweh&r",
        "P! &Hilfe",
        "118 &Hilfe",
        "- ",
        "116 Ü&ber",
    };
    return rows;
}

// Flattens a reader's menu into lines of the same form as menuTable and compares the two lists as
// a whole, which catches missing, extra and reordered entries alike. An item with id 117 becomes
// "117 &Letzte Waffe anzeigen". The name of the menu itself is not compared.
inline void expectMenuMatchesTable(const MenuTemplate &menu)
{
    std::vector<std::string> got;
    for (const MenuItemTemplate &popup : menu.items) {
        // An ordinary item at the top level fails here, yet is still written down as a pop-up so
        // that the list printed at the end stays complete.
        EXPECT_TRUE(popup.popup) << popup.text;
        got.push_back((popup.help ? "P! " : "P ") + popup.text);
        for (const MenuItemTemplate &item : popup.items) {
            // The table has two levels only. A pop-up inside a pop-up is reported here and its own
            // items are not visited.
            EXPECT_FALSE(item.popup) << item.text;
            EXPECT_FALSE(item.help) << item.text;
            // A separator's id is left out of the line, whereas a separator that carries a text
            // would give "- " plus that text and fail the comparison.
            got.push_back(item.separator ? "- " + item.text : std::to_string(item.id) + " " + item.text);
        }
    }
    // The table's literals are converted to std::string first, so that characters are compared and
    // not pointers.
    EXPECT_EQ(got, std::vector<std::string>(menuTable().begin(), menuTable().end()));
}

}   // namespace rt

namespace rt {

// The radio groups of every dialog, by their buttons' ids. A group runs from a control with WS_GROUP
// (or the first control) to the next one with WS_GROUP.
struct GroupRow {
    // Found through findDialog, so its case does not matter.
    const char *dialog;
    // The groups stand in the order of the controls, but the ids within a group are in ascending
    // order, because expectRadioGroups sorts each group and leaves their sequence alone.
    std::vector<std::vector<int>> groups;
};

// Gives the expected groups for each dialog. An empty list is a check too: it demands that ENDE
// and ABOUT have no radio button. A new dialog needs a row here as well as in dialogTable, since
// expectRadioGroups visits only the dialogs named here.
inline const std::vector<GroupRow> &groupTable()
{
    static const std::vector<GroupRow> rows = {
        {"CALHO", {{101, 102, 103, 104, 105, 106}}},
        {"CALLP", {{101, 102, 103}}},
        {"CALHP", {{101, 102, 103, 104, 105, 106}}},
        {"CALSMG", {{101, 102, 103}}},
        {"CALSH", {{101, 102, 103}}},
        {"CALSR", {{101, 102, 103}}},
        {"CALSN", {{101, 102, 103}}},
        {"CALAR", {{101, 102, 103}}},
        {"FIREARMFEATURES", {{106, 107, 108, 109}}},
        {"AMMOFEATURES", {{101, 102, 103}}},
        {"FIREMODE", {{101, 102}}},
        {"FIREMETHOD", {{101, 102, 103, 104}}},
        {"AMMOFEED", {{101, 102, 103, 104}}},
        {"AMMOLOAD", {{101, 102, 103, 104, 105}}},
        {"RECOILFEATURES", {{102, 103, 104}}},
        {"TARGSEC", {{102, 103}, {104, 105}, {109, 110}}},
        {"TARGETING", {{101, 102}, {105, 106, 107}}},
        {"FINALWEPMODI", {{101, 102, 103, 104, 105}}},
        {"ENDE", {}},
        {"ABOUT", {}},
    };
    return rows;
}

// Radio buttons exclude each other exactly within the groups of the table, and every id but -1 names
// one control only.
inline void expectRadioGroups(const ResourceScript &script)
{
    // The lists below are created anew for each dialog, so ids such as 101 may recur in different
    // dialogs and are compared only within one.
    for (const GroupRow &row : groupTable()) {
        SCOPED_TRACE(row.dialog);
        const DialogTemplate *dialog = findDialog(script, row.dialog);
        ASSERT_NE(dialog, nullptr);
        std::vector<std::vector<int>> got;   // radio ids per WS_GROUP range, empty ranges dropped
        std::vector<int> range;
        std::vector<int> ids;
        for (std::size_t i = 0; i < dialog->controls.size(); ++i) {
            const ControlTemplate &control = dialog->controls[i];
            // A control with WS_GROUP closes the range before it and belongs to the next one
            // itself. In TARGSEC, button 104 ends {102, 103}, the static text with the flag ends
            // {104, 105}, and {109, 110} runs to the end. The first control has nothing before it
            // to close.
            if (i > 0 && (control.style & kGroup)) {
                // Ranges without radio buttons are dropped, or the check boxes and texts between
                // two flags would add empty groups that the table does not list.
                if (!range.empty())
                    got.push_back(range);
                range.clear();
            }
            // The low four bits hold the button type, and 9 is what expandRow gives to kind R. The
            // class is compared without case so that the test works on either reader's result.
            // Other controls stay in the range without being recorded.
            if (sameName(control.className, "BorRadio", false) && (control.style & 0xF) == 9)
                range.push_back(control.id);
            // -1 is the shared id of controls that need not be told apart, so it may repeat. Other
            // ids count whatever the class, including a frame such as 104 in CALSH.
            if (control.id != -1) {
                // The new id is compared with each earlier one before it is added, so it does not
                // meet itself.
                for (int seen : ids)
                    EXPECT_NE(seen, control.id) << "id used twice";
                ids.push_back(control.id);
            }
        }
        // The last range has no following WS_GROUP to close it. Without this step a dialog like
        // CALHO, which has no such flag at all, would yield no group.
        if (!range.empty())
            got.push_back(range);
        // Buttons need not stand in id order: FIREMODE lists 102 before 101, and sorting turns
        // that into the {101, 102} of the table.
        for (std::vector<int> &group : got)
            std::sort(group.begin(), group.end());
        EXPECT_EQ(got, row.groups);
    }
}

}   // namespace rt
