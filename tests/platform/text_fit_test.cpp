// Every text of a dialog whole in its box: the dialog's texts step down together until none is cut,
// with a font whose letters are all size * 6 / 10 pixels wide and lines two pixels higher than the size,
// in base units of 8 × 16 (two pixels a dialog unit either way).
#include "platform/common/text_fit.h"
#include "resources/win_styles.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using platform::common::Control;

Control text(const char *t, int width, int height) { return Control{"BorStatic", SS_LEFT, -1, t, 0, 0, width, height}; }
Control check(const char *t, int width) { return Control{"BorCheck", BS_AUTOCHECKBOX | WS_TABSTOP, 100, t, 0, 20, width, 10}; }
Control button(const char *t, int width) { return Control{"BorBtn", BS_PUSHBUTTON | WS_TABSTOP, 1, t, 0, 40, width, 14}; }

TEST(TextFit, TheDialogsTextsStepDownTogetherUntilNoneIsCut)
{
    const platform::common::TextMeasure measure{
        [](int size, std::string_view line) { return static_cast<int>(line.size()) * size * 6 / 10; },
        [](int size) { return size + 2; },
        [](int size) { return size + 4; }};
    struct Case {
        const char *name;
        std::vector<Control> controls;
        int size;
    };
    const Case cases[] = {
        {"a text that fits its box", {text("Kopf", 20, 8)}, 14},
        {"a text on one line too wide for its box of one line", {text("Nicht verfuegbar", 50, 8)}, 10},
        {"the same text broken into the two lines its box holds", {text("Nicht verfuegbar", 50, 16)}, 14},
        {"a check box's text beside its mark", {check("Aufsatz", 25)}, 9},
        {"the smallest text decides for all", {text("Kopf", 20, 8), check("Aufsatz", 25), text("Nicht verfuegbar", 50, 16)}, 9},
        {"access keys take no room", {text("&Kopf", 17, 8)}, 14},
        {"a push button's label is its own", {text("Kopf", 20, 8), button("Abbrechen", 4)}, 14},
        {"no size fits: the smallest", {text("Waffe", 2, 8)}, 6},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::common::wholeTextSize(row.controls, {8, 16}, 14, 6, measure), row.size);
    }
}

} // namespace
