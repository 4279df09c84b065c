// A click whose press began before a dialog was shown does not act in it, on both desktop editions: the
// second click of a double click on OK would otherwise land on the next dialog's control under the
// pointer (here the next dialog's own OK, which would skip it). The clicks carry times of their own, so
// that the system makes a double click of them as of a person's.
#include "platform/platform.h"
#include "platform/recording_dialog.h"
#include "platform/test_seam.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class ClickSeries : public recording::DialogFixture {};

// The centre of a control of the open dialog, on the screen (a rectangle of one pixel).
seam::Rect centreOf(const seam::DialogDriver &driver, int id)
{
    const std::vector<seam::ControlView> controls = driver.controls();
    const auto control =
        std::find_if(controls.begin(), controls.end(), [id](const seam::ControlView &c) { return c.id == id; });
    if (control == controls.end())
        return {};
    const seam::Rect client = driver.client();
    return {client.x + control->rect.x + control->rect.width / 2, client.y + control->rect.y + control->rect.height / 2,
            1, 1};
}

TEST_F(ClickSeries, AClickBegunBeforeADialogWasShownDoesNotActInIt)
{
    constexpr int soon = 120;     // well within the double-click time (400 ms on Qt, 500 on Windows)
    constexpr int later = 1200;   // well past it
    struct Case {
        const char *name;
        std::vector<int> nextClicks;   // when each click on the next dialog is pressed, after OK's press
        bool acts;
    };
    const Case cases[] = {
        {"the second click of a double click on OK", {soon}, false},
        {"the second and third of a triple click", {soon, 2 * soon}, false},
        {"a click of its own after the double-click time", {later}, true},
        {"a click of its own after a dropped second click", {soon, soon + later}, true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        recording::commands.clear();
        seam::Rect pointer;
        run("FIREARMFEATURES", [&](seam::DialogDriver &driver) {
            pointer = centreOf(driver, IDOK);
            seam::startMouseClock();   // OK's click comes well after the row before's last one
            EXPECT_TRUE(seam::clickAtTime(pointer.x, pointer.y, later));
        });
        ASSERT_EQ(recording::commands, std::vector<int>{IDOK});
        recording::commands.clear();
        recording::ended = false;
        run("FIREARMFEATURES", [&](seam::DialogDriver &driver) {
            ASSERT_EQ(centreOf(driver, IDOK), pointer) << "the next dialog's OK lies under the pointer";
            for (const int at : row.nextClicks)
                if (!recording::ended)
                    seam::clickAtTime(pointer.x, pointer.y, later + at);
            if (!recording::ended)
                driver.pressEscape();
        });
        EXPECT_EQ(recording::commands, std::vector<int>{row.acts ? IDOK : IDCANCEL});
    }
}

} // namespace
