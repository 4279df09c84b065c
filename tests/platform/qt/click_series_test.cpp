// A click whose press began before a dialog was shown does not act in it: the second click of a double
// click on OK would otherwise land on the next dialog's control under the pointer (here the next
// dialog's own OK, which would skip it). The presses carry times of their own, so that Qt makes a double
// click of them as of a real one.
#include "platform/platform.h"
#include "platform/qt/test_seam_qt.h"
#include "platform/recording_dialog.h"
#include "platform/test_seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class ClickSeries : public recording::DialogFixture {};

// The centre of a control of the open dialog, on the screen.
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

// A click at a point of the screen: its press at time, its release a little later.
void clickAt(const seam::Rect &point, int time)
{
    EXPECT_TRUE(seam::leftButtonAt(point.x, point.y, true, time)) << "no window at " << point.x << "," << point.y;
    seam::leftButtonAt(point.x, point.y, false, time + 40);
}

TEST_F(ClickSeries, AClickBegunBeforeADialogWasShownDoesNotActInIt)
{
    constexpr int interval = 400;   // the double-click time of Qt's own settings
    struct Case {
        const char *name;
        std::vector<int> laterPresses;   // when each click on the next dialog is pressed, after OK's press
        bool acts;
    };
    const Case cases[] = {
        {"the second click of a double click on OK", {interval / 3}, false},
        {"the second and third of a triple click", {interval / 3, 2 * interval / 3}, false},
        {"a click of its own after the double-click time", {2 * interval}, true},
        {"a click of its own after a dropped second click", {interval / 3, 3 * interval}, true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        recording::commands.clear();
        const int start = seam::mouseClock() + 10 * interval;
        seam::Rect pointer;
        run("FIREARMFEATURES", [&](seam::DialogDriver &driver) {
            pointer = centreOf(driver, IDOK);
            clickAt(pointer, start);
        });
        ASSERT_EQ(recording::commands, std::vector<int>{IDOK});
        recording::commands.clear();
        recording::ended = false;
        run("FIREARMFEATURES", [&](seam::DialogDriver &driver) {
            ASSERT_EQ(centreOf(driver, IDOK), pointer) << "the next dialog's OK lies under the pointer";
            for (const int later : row.laterPresses)
                if (!recording::ended)
                    clickAt(pointer, start + later);
            if (!recording::ended)
                driver.pressEscape();
        });
        seam::mouseClock() = start + 10 * interval;
        EXPECT_EQ(recording::commands, std::vector<int>{row.acts ? IDOK : IDCANCEL});
    }
}

} // namespace
