// One push button's label: at the dialog's font wherever its own button has the room (with its picture
// where that fits too), smaller only for a label that cannot fit its button, and never below the
// smallest size read easily. Measured by a font whose letters are all size * 6 / 10 pixels wide.
#include "platform/common/button_label.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using namespace platform::common;

int evenWidth(int size, std::string_view label) { return static_cast<int>(label.size()) * size * 6 / 10; }

TEST(ButtonLabel, EachButtonKeepsTheDialogFontWhereItsRoomAllows)
{
    struct Case {
        const char *name;
        int fontSize;
        ButtonFace face;
        bool picture;
        ButtonLabel expected;
    };
    // "OK" at 14: 16 pixels, its picture 13 + 5 more; 5 spare on each side.
    const Case cases[] = {
        {"a short label and its picture at the dialog's font", 14, {64, "OK"}, true, {14, true}},
        {"the access key is no letter of its own", 14, {64, "&OK"}, true, {14, true}},
        {"without a picture where the button has none", 14, {64, "OK"}, false, {14, false}},
        {"a long label steps down, and drops the picture it has no room for", 14, {64, "Abbrechen"}, true, {10, false}},
        {"the largest size at which the label fits", 14, {80, "Abbrechen"}, false, {13, false}},
        {"a picture never makes the label smaller", 14, {90, "Abbrechen"}, true, {14, false}},
        {"a label fitting at no size is drawn at the smallest", 14, {30, "Abbrechen"}, true, {minimumButtonTextSize, false}},
        {"a dialog drawn below the smallest size keeps its own", 8, {64, "OK"}, true, {8, false}},
        {"a wider button of the same dialog keeps the font", 14, {120, "Abbrechen"}, true, {14, true}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const ButtonLabel label = buttonLabel(row.fontSize, row.face, 5, row.picture, evenWidth);
        EXPECT_EQ(label.size, row.expected.size);
        EXPECT_EQ(label.picture, row.expected.picture);
    }
}

TEST(ButtonLabel, PicturesBelongToTheStandardButtons)
{
    for (int id : {1, 2, 6, 7, 9})
        EXPECT_TRUE(hasStandardPicture(id)) << id;
    for (int id : {0, 3, 4, 5, 8, 101, -1})
        EXPECT_FALSE(hasStandardPicture(id)) << id;
}

} // namespace
