// Every dialog of the script read back from its drawn picture, at the scale and on the screen this run has
// (tests/CMakeLists.txt runs it at the scales 1, 1.5 and 2, and on a screen where most dialogs are drawn
// smaller): every control's ink shows where the control lies, and every text fits its control's box.
#include "platform/platform.h"
#include "platform/qt/test_seam_qt.h"
#include "platform/recording_dialog.h"
#include "platform/test_seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int difference(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

bool contains(const seam::Rect &r, double x, double y)
{
    return x >= r.x - 1 && y >= r.y - 1 && x < r.x + r.width + 1 && y < r.y + r.height + 1;
}

// The pixels of a control drawn alone that stand out clearly from its background, which the dialog's
// picture must show at the control's place (give or take one pixel, where a fractional scale puts the
// control between two), except where a control stacked above it covers it. Answers how many it misses.
int missingInk(const seam::Image &dialog, const seam::Image &alone, const seam::Rect &at,
               const std::vector<seam::Rect> &coveredBy)
{
    if (alone.pixels.empty())
        return 0;
    const std::uint32_t background = alone.pixels[0];
    const int left = static_cast<int>(std::lround(at.x * alone.ratio));
    const int top = static_cast<int>(std::lround(at.y * alone.ratio));
    // Ink shows where a pixel beside it stands out from the background too (a fractional scale may share
    // a stroke between two pixels, each lighter than the stroke drawn alone).
    auto shown = [&](int x, int y) {
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox) {
                const int dx = left + x + ox, dy = top + y + oy;
                if (dx >= 0 && dy >= 0 && dx < dialog.width && dy < dialog.height &&
                    difference(dialog.pixels[std::size_t(dy) * std::size_t(dialog.width) + std::size_t(dx)], background) >= 32)
                    return true;
            }
        return false;
    };
    int missing = 0;
    for (int y = 0; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x) {
            const std::uint32_t ink = alone.pixels[std::size_t(y) * std::size_t(alone.width) + std::size_t(x)];
            if (difference(ink, background) < 96)
                continue;
            const double lx = at.x + x / alone.ratio, ly = at.y + y / alone.ratio;
            if (std::any_of(coveredBy.begin(), coveredBy.end(), [&](const seam::Rect &r) { return contains(r, lx, ly); }))
                continue;
            if (!shown(x, y))
                ++missing;
        }
    return missing;
}

TEST(DrawnDialog, EveryControlIsDrawnWholeAndEveryTextFitsItsBox)
{
    for (const std::string &name : seam::dialogTemplateNames()) {
        SCOPED_TRACE(name);
        seam::reset();
        seam::expectDialog(name, [](seam::DialogDriver &driver) {
            const seam::Image drawn = seam::dialogImage(driver);
            ASSERT_GT(drawn.width, 0);
            const std::vector<seam::ControlView> controls = driver.controls();
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const seam::ControlView &control = controls[i];
                SCOPED_TRACE(control.role + " \"" + control.name + "\"");
                // Frames and lines lie behind every other control; the others lie side by side.
                std::vector<seam::Rect> above;
                if (control.role == "separator")
                    for (const seam::ControlView &other : controls)
                        if (other.role != "separator")
                            above.push_back(other.rect);
                EXPECT_EQ(missingInk(drawn, seam::controlImageAt(driver, i), control.rect, above), 0)
                    << "pixels not drawn of the control at " << control.rect.x << "," << control.rect.y;
                if (control.textWidth > 0) {
                    EXPECT_LE(control.textWidth, control.rect.width) << "at " << control.fontHeight << " px";
                    EXPECT_LE(control.textHeight, control.rect.height) << "at " << control.fontHeight << " px";
                }
            }
            driver.pressEscape();
        });
        DialogBox(name.c_str(), nullptr, recording::endOnOkOrCancel);
        EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{name});
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
        seam::reset();
    }
}

} // namespace
