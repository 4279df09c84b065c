// The rules every backend keeps its windows on the screen by.
#include "platform/common/screen_fit.h"

#include <gtest/gtest.h>

namespace {

using platform::ScreenRect;

TEST(ScreenFit, MovesAWindowIntoTheAreaAndShrinksItOnlyWhereItIsLarger)
{
    const ScreenRect area{0, 0, 640, 488};   // 1280 x 1024 at scale 2, less a panel of 24 at the bottom
    struct Case {
        const char *what;
        ScreenRect window;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"inside stays", {100, 100, 300, 200}, {100, 100, 300, 200}},
        {"exactly filling stays", {0, 0, 640, 488}, {0, 0, 640, 488}},
        {"past the right and bottom moves back", {100, 100, 550, 450}, {90, 38, 550, 450}},
        {"past the left and top moves in", {-50, -20, 300, 200}, {0, 0, 300, 200}},
        {"wider than the area fills its width", {100, 100, 700, 300}, {0, 100, 640, 300}},
        {"larger on both axes fills the area", {-10, 300, 2000, 900}, {0, 0, 640, 488}},
        {"far off moves back", {5000, -5000, 100, 100}, {540, 0, 100, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::fitIntoArea(c.window, area), c.expected);
    }
}

TEST(ScreenFit, AnAreaThatDoesNotStartAtTheOriginIsKept)
{
    // A second monitor right of the first, with a panel along its top.
    const ScreenRect area{1280, 30, 1920, 1050};
    EXPECT_EQ(platform::fitIntoArea({3000, 0, 400, 300}, area), (ScreenRect{2800, 30, 400, 300}));
    EXPECT_EQ(platform::fitIntoArea({1000, 500, 400, 300}, area), (ScreenRect{1280, 500, 400, 300}));
}

TEST(ScreenFit, ADialogTooLargeForTheAreaTakesTheLargestFontAtWhichItFits)
{
    // A dialog whose frame grows with its font: 10 x 20 pixels per font pixel, and a caption of 30.
    const auto frameAt = [](int size) { return platform::ScreenSize{10 * size, 20 * size + 30}; };
    struct Case {
        const char *what;
        ScreenRect area;
        int expected;
    };
    const Case cases[] = {
        {"fits at its own size", {0, 0, 1920, 1050}, 14},
        {"exactly fits at its own size", {0, 0, 140, 310}, 14},
        {"too tall by one pixel", {0, 0, 1920, 309}, 13},
        {"too tall on a small screen", {0, 0, 512, 200}, 8},
        {"too wide", {100, 100, 95, 1000}, 9},
        {"fits at no size", {0, 0, 20, 20}, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::fittingFontSize(14, 6, c.area, frameAt), c.expected);
    }
}

} // namespace
