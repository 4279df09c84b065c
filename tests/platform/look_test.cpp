// The style's strokes, painted into a small grid of pixels: the frame and the line show both of their
// colours on every side, so that a frame reads as a closed rectangle on the face, and the push button's
// bevels swap when it is pressed.
#include "platform/common/look.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform::common::look;

// A canvas of the face colour that strokes are painted into.
struct Canvas {
    int width, height;
    std::vector<Colour> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), face) {}
    void paint(const std::vector<Stroke> &strokes)
    {
        for (const Stroke &s : strokes)
            for (int y = s.box.y; y < s.box.y + s.box.height; ++y)
                for (int x = s.box.x; x < s.box.x + s.box.width; ++x) {
                    ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << "stroke outside at " << x << "," << y;
                    pixels[static_cast<std::size_t>(y * width + x)] = s.colour;
                }
    }
    Colour at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

TEST(DialogLookStrokes, AFrameShowsItsDarkAndItsLightEdgeOnAllFourSides)
{
    const Box area{2, 3, 30, 20};
    Canvas canvas(40, 30);
    canvas.paint(frameStrokes(area));
    // Across each side, from outside in: the two pixels of the groove are shadow and highlight in some
    // order, and the face lies beyond them on both sides.
    struct Side {
        const char *name;
        int x, y, dx, dy;   // a point outside the frame in the middle of the side, and the step inwards
    } sides[] = {
        {"top", area.x + area.width / 2, area.y - 1, 0, 1},
        {"bottom", area.x + area.width / 2, area.y + area.height, 0, -1},
        {"left", area.x - 1, area.y + area.height / 2, 1, 0},
        {"right", area.x + area.width, area.y + area.height / 2, -1, 0},
    };
    for (const Side &side : sides) {
        SCOPED_TRACE(side.name);
        EXPECT_EQ(canvas.at(side.x, side.y), face);
        const Colour first = canvas.at(side.x + side.dx, side.y + side.dy);
        const Colour second = canvas.at(side.x + 2 * side.dx, side.y + 2 * side.dy);
        EXPECT_NE(first, second);
        EXPECT_TRUE((first == shadow && second == highlight) || (first == highlight && second == shadow));
        EXPECT_EQ(canvas.at(side.x + 3 * side.dx, side.y + 3 * side.dy), face);
    }
    EXPECT_EQ(canvas.at(area.x + area.width / 2, area.y + area.height / 2), face) << "the inside stays free";
    EXPECT_NE(face, highlight);
    EXPECT_NE(face, shadow);
}

TEST(DialogLookStrokes, ALineIsAGrooveOfBothColours)
{
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        Canvas canvas(20, 20);
        canvas.paint(lineStrokes(vertical ? Box{5, 2, 2, 15} : Box{2, 5, 15, 2}, vertical));
        EXPECT_EQ(canvas.at(vertical ? 5 : 8, vertical ? 8 : 5), shadow);
        EXPECT_EQ(canvas.at(vertical ? 6 : 8, vertical ? 8 : 6), highlight);
    }
}

TEST(DialogLookStrokes, APushButtonIsRaisedOutlinedAndSunkWhenPressed)
{
    const Box area{0, 0, 40, 20};
    for (const bool isDefault : {false, true}) {
        SCOPED_TRACE(isDefault ? "default" : "plain");
        Canvas up(40, 20), down(40, 20);
        up.paint(buttonStrokes(area, isDefault, false));
        down.paint(buttonStrokes(area, isDefault, true));
        const int bevel = isDefault ? 2 : 1;   // the first pixel inside the black border
        EXPECT_EQ(up.at(0, 10), outline);
        EXPECT_EQ(up.at(bevel - 1, 10), outline);
        EXPECT_EQ(up.at(bevel, 10), highlight) << "lit from the top left";
        EXPECT_EQ(up.at(area.width - 1 - bevel, 10), shadow);
        EXPECT_EQ(down.at(bevel, 10), shadow) << "pressed, the shade is at the top left";
        EXPECT_EQ(up.at(20, 10), face);
        const Box content = buttonContentBox(area, isDefault, false);
        const Box pressedContent = buttonContentBox(area, isDefault, true);
        EXPECT_EQ(pressedContent.x, content.x + 1);
        EXPECT_EQ(pressedContent.y, content.y + 1);
        EXPECT_GT(content.width, 0);
    }
}

} // namespace
