// The groups a screen reader announces in a dialog (platform/common/groups.h), on small templates of
// frames, lines and texts: a plain rule, tested once; the contract tests read the groups of the script's
// own templates through each backend's accessibility tree.
#include "platform/common/groups.h"
#include "resources/win_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::common::Control;

// Runs controlGroups and groupName on small hand-made dialogs and compares the groups and headings
// with rows of expected strings. The builder functions turn positions into Control values with
// fixed styles, ids and sizes. In the first test describe flattens the result into one line per
// group, so a row can be compared as a whole. The second test asks groupName alone for the heading
// of a single group. No state is shared between rows, and a control is identified by its index in
// the list, as the builders give many controls the same id.
Control frame(int x, int y, int width, int height) { return Control{"BorShade", SHADE_FRAME, -1, "", x, y, width, height}; }
// The text of frames and lines is empty. Were one of them made a member of a group, describe would
// print it as "[edit]" and the row would fail.
Control hline(int x, int y, int width) { return Control{"BorShade", SHADE_HLINE, -1, "", x, y, width, 2}; }
Control vline(int x, int y, int height) { return Control{"BorShade", SHADE_VLINE, -1, "", x, y, 2, height}; }
// The height of 8 decides what counts as directly below: a text at y 3 ends at 11, so one at 11
// touches it and one at 14 leaves a gap of 3. The extra bits carry WS_GROUP in the row about a
// group range.
Control text(const char *t, int x, int y, std::uint32_t extra = 0) { return Control{"BorStatic", SS_LEFT | extra, -1, t, x, y, 40, 8}; }
Control radio(const char *t, int x, int y) { return Control{"BorRadio", BS_AUTORADIOBUTTON | WS_TABSTOP, 100, t, x, y, 40, 10}; }
Control check(const char *t, int x, int y) { return Control{"BorCheck", BS_AUTOCHECKBOX | WS_TABSTOP, 200, t, x, y, 40, 10}; }
// The empty text is what makes describe print "[edit]", so an edit built here must stay without
// one.
Control edit(int x, int y) { return Control{"EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, 300, "", x, y, 16, 12}; }
Control ok(int x, int y) { return Control{"BorBtn", BS_DEFPUSHBUTTON | WS_TABSTOP, 1, "Button", x, y, 32, 20}; }

// Each group as "heading (in its parent's heading): members", an edit as "[edit]".
std::vector<std::string> describe(const std::vector<Control> &controls)
{
    // The order of the returned groups is part of what the rows check, since the lines are
    // compared as a vector.
    const std::vector<platform::common::ControlGroup> groups = platform::common::controlGroups(controls);
    std::vector<std::string> lines;
    for (const platform::common::ControlGroup &group : groups) {
        std::string line = platform::common::groupName(controls, group);
        // A negative parent means that the group lies in no other. Otherwise it is an index into
        // groups, not into controls.
        if (group.parent >= 0)
            line += " (in " + platform::common::groupName(controls, groups[static_cast<std::size_t>(group.parent)]) + ")";
        line += ":";
        // Members are indexes into controls. A text is printed as written, blanks included, while
        // the heading comes trimmed and joined from groupName. Hence "Wenn die Waffe " gives one
        // blank in the heading but two in the member list, its own and the separator.
        for (std::size_t member : group.members)
            line += " " + (controls[member].text.empty() ? std::string("[edit]") : controls[member].text);
        lines.push_back(line);
    }
    return lines;
}

TEST(ControlGroups, FramesLinesAndHeadingsMakeTheGroupsAScreenReaderNames)
{
    // An empty groups vector expects that no group is made at all, which differs from a group
    // without members.
    struct Case {
        const char *name;
        std::vector<Control> controls;
        std::vector<std::string> groups;
    };
    // Coordinates carry the meaning of each row. In the last one the check boxes at y 15 and 30
    // each take the text and the edit beside them, and both groups name "Anderes" as their parent.
    // That parent lists itself alone, so a control is printed in its innermost group and not again
    // in the outer one. In the row with the vertical line, x 50 splits the space below y 26, so
    // the two boxes called "X" end up under "Links" and "Rechts".
    const Case cases[] = {
        {"a frame headed by the text above its radio buttons",
         {radio("A", 5, 15), radio("B", 5, 25), text("Kopf", 5, 3), frame(0, 0, 100, 40), ok(30, 45)},
         {"Kopf: A B Kopf"}},
        {"a line under the heading",
         {text("Kopf", 5, 3), hline(5, 12, 90), radio("A", 5, 15), radio("B", 5, 25), frame(0, 0, 100, 40)},
         {"Kopf: Kopf A B"}},
        {"a line through one group",
         {text("Kopf", 5, 3), radio("A", 5, 15), hline(5, 28, 90), radio("B", 5, 32), frame(0, 0, 100, 50)},
         {"Kopf: Kopf A B"}},
        {"a vertical line parts the band below a line in two",
         {text("Frage", 5, 3), radio("Ja", 5, 13), hline(5, 26, 90), vline(50, 30, 40), text("Links", 5, 32),
          check("X", 5, 45), text("Rechts", 55, 32), radio("X", 55, 45), frame(0, 0, 100, 80)},
         {"Frage: Frage Ja", "Links: Links X", "Rechts: Rechts X"}},
        {"texts beside the controls head nothing",
         {radio("A", 5, 5), text("Hinweis", 50, 6), frame(0, 0, 100, 30)},
         {}},
        {"a check box heads the note on its row and what is indented below it",
         {check("An", 5, 5), text("Hinweis", 50, 6), radio("Eins", 15, 17), radio("Zwei", 15, 27), check("Aus", 5, 40),
          radio("Drei", 15, 52), frame(0, 0, 100, 65)},
         {"An: An Hinweis Eins Zwei", "Aus: Aus Drei"}},
        {"controls outside every frame lie in no group", {text("Kopf", 5, 3), radio("A", 5, 15), ok(30, 30)}, {}},
        {"a heading goes on in the text directly below it at its left edge, one blank between",
         {text("Wenn die Waffe ", 5, 3), text("mehr hat", 5, 11), radio("A", 5, 25), frame(0, 0, 100, 40)},
         {"Wenn die Waffe mehr hat: Wenn die Waffe  mehr hat A"}},
        {"a text below the heading but not at its left edge is a text of its own",
         {text("Kopf", 5, 3), text("Nebenbei", 20, 11), radio("A", 5, 25), frame(0, 0, 100, 40)},
         {"Kopf: Kopf Nebenbei A"}},
        {"the smaller of two frames around a control",
         {text("Außen", 5, 3), check("A", 5, 13), frame(0, 0, 100, 80), text("Innen", 10, 33), check("B", 10, 45),
          frame(5, 30, 90, 40)},
         {"Außen: Außen A", "Innen: Innen B"}},
        {"a text opening a group range of radio buttons",
         {check("S", 5, 5), text("Platz", 5, 20, WS_GROUP), radio("Oben", 5, 30), radio("Unten", 50, 30),
          frame(0, 0, 100, 45)},
         {"Platz: Platz Oben Unten"}},
        {"a check box with an edit on its row",
         {text("Anderes", 40, 3), check("Gewicht", 5, 15), text("Level:", 50, 16), edit(92, 14), check("Kompakt", 5, 30),
          text("Level:", 50, 31), edit(92, 29), frame(0, 0, 110, 45)},
         {"Anderes: Anderes", "Gewicht (in Anderes): Gewicht Level: [edit]", "Kompakt (in Anderes): Kompakt Level: [edit]"}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure; the trace above
        // names the row that failed.
        EXPECT_EQ(describe(row.controls), row.groups);
    }
}

TEST(ControlGroups, AHeadingWrittenAsSeveralTextsIsOneName)
{
    struct Case {
        const char *name;
        std::vector<Control> controls;
        std::string heading;
    };
    // In the row listed from the bottom up the texts start at y 19, 11 and 3, each 8 high. Each
    // therefore touches the next, and the name follows the position on the screen, "a b c", not
    // the order in the list.
    const Case cases[] = {
        {"one text, its blanks at the ends left out", {text("Kopf ", 5, 3), radio("A", 5, 25), frame(0, 0, 100, 40)}, "Kopf"},
        {"two texts, the second right below the first",
         {text("Wenn mehr als per ", 5, 3), text("Auswahl, dann hier.", 5, 11), radio("A", 5, 25), frame(0, 0, 100, 40)},
         "Wenn mehr als per Auswahl, dann hier."},
        {"three texts, listed from the bottom up",
         {text("c", 5, 19), text("b", 5, 11), text("a", 5, 3), radio("A", 5, 30), frame(0, 0, 100, 45)}, "a b c"},
        {"a text further down is no part of it",
         {text("Kopf", 5, 3), text("Fuß", 5, 14), radio("A", 5, 25), frame(0, 0, 100, 40)}, "Kopf"},
        {"a text beside it is no part of it",
         {text("Kopf", 5, 3), text("Seite", 20, 11), radio("A", 5, 25), frame(0, 0, 100, 40)}, "Kopf"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const std::vector<platform::common::ControlGroup> groups = platform::common::controlGroups(row.controls);
        // Guards the access to groups[0] below. A failure here leaves the whole test, so later
        // rows are not tried.
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(platform::common::groupName(row.controls, groups[0]), row.heading);
    }
}

} // namespace
