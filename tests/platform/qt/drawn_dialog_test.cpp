// Every dialog of the script read back from its drawn picture, at the scale and on the screen this run has
// (tests/CMakeLists.txt runs it at the scales 1, 1.5 and 2, and on a screen where most dialogs are drawn
// smaller): every control's ink shows where the control lies, and every text fits its control's box.
#include "platform/common/look.h"
#include "platform/platform.h"
#include "platform/qt/test_seam_qt.h"
#include "platform/recording_dialog.h"
#include "platform/test_seam.h"
#include "rcscript/resource_script.h"
#include "resources/win_styles.h"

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

std::uint32_t pixel(const seam::Image &image, double x, double y)
{
    const int px = std::clamp(static_cast<int>(x * image.ratio), 0, image.width - 1);
    const int py = std::clamp(static_cast<int>(y * image.ratio), 0, image.height - 1);
    return image.pixels[std::size_t(py) * std::size_t(image.width) + std::size_t(px)] & 0xFFFFFF;
}

int brightness(std::uint32_t rgb) { return int((rgb >> 16) & 0xFF) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF); }

// Across one side of a frame, from outside in (x, y the side's middle, dx, dy the step inwards): the colours
// darker and lighter than the face it passes within three pixels of the edge.
struct Edges {
    bool dark = false, light = false;
};
Edges across(const seam::Image &image, double x, double y, double dx, double dy, std::uint32_t face)
{
    Edges edges;
    for (double step = -0.5; step < 3; step += 0.5) {
        const int b = brightness(pixel(image, x + dx * step, y + dy * step));
        edges.dark = edges.dark || b < brightness(face) - 60;
        edges.light = edges.light || b > brightness(face) + 60;
    }
    return edges;
}

// The dialog's face is the look's grey, and every frame shows a dark and a light edge on each of its four
// sides (a line on its one), so that it reads as a closed groove on the face.
TEST(DrawnDialog, TheFaceIsGreyAndEveryFrameShowsBothEdgesOnEverySide)
{
    const std::uint32_t face = platform::common::look::face.rgb();
    for (const std::string &name : seam::dialogTemplateNames()) {
        SCOPED_TRACE(name);
        const seam::TemplateView shape = seam::dialogTemplate(name);
        seam::reset();
        seam::expectDialog(name, [&](seam::DialogDriver &driver) {
            const seam::Image drawn = seam::dialogImage(driver);
            ASSERT_GT(drawn.width, 0);
            const std::vector<seam::ControlView> controls = driver.controls();
            ASSERT_EQ(controls.size(), shape.controls.size());
            const seam::Rect client = driver.client();
            EXPECT_EQ(pixel(drawn, 3, drawn.height / drawn.ratio - 3), face) << "the face at the bottom left";
            EXPECT_EQ(pixel(drawn, client.width - 3.0, drawn.height / drawn.ratio - 3), face) << "the face at the bottom right";
            for (std::size_t i = 0; i < controls.size(); ++i) {
                using platform::common::ControlKind;
                const ControlKind kind = platform::common::controlKind(shape.controls[i].className, shape.controls[i].style);
                if (kind != ControlKind::Frame && kind != ControlKind::HorizontalLine && kind != ControlKind::VerticalLine)
                    continue;
                const seam::Rect r = controls[i].rect;
                SCOPED_TRACE("frame at " + std::to_string(r.x) + "," + std::to_string(r.y));
                struct Side {
                    const char *name;
                    double x, y, dx, dy;
                    bool shown;
                };
                const Side sides[] = {
                    {"top", r.x + r.width / 2.0, double(r.y), 0, 1, kind != ControlKind::VerticalLine},
                    {"left", double(r.x), r.y + r.height / 2.0, 1, 0, kind != ControlKind::HorizontalLine},
                    {"bottom", r.x + r.width / 2.0, r.y + r.height - 1.0, 0, -1, kind == ControlKind::Frame},
                    {"right", r.x + r.width - 1.0, r.y + r.height / 2.0, -1, 0, kind == ControlKind::Frame},
                };
                for (const Side &side : sides) {
                    if (!side.shown)
                        continue;
                    const Edges edges = across(drawn, side.x, side.y, side.dx, side.dy, face);
                    EXPECT_TRUE(edges.dark) << side.name << " has no edge darker than the face";
                    EXPECT_TRUE(edges.light) << side.name << " has no edge lighter than the face";
                }
            }
            driver.pressEscape();
        });
        DialogBox(name.c_str(), nullptr, recording::endOnOkOrCancel);
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
        seam::reset();
    }
}

TEST(DrawnDialog, EveryControlIsDrawnWholeAndEveryTextFitsItsBox)
{
    for (const std::string &name : seam::dialogTemplateNames()) {
        SCOPED_TRACE(name);
        seam::reset();
        seam::expectDialog(name, [](seam::DialogDriver &driver) {
            // Drawn as it opens, and again once its tree has been read, with the controls moved into the
            // containers of their groups (whose masks must not cut them).
            const seam::Image opened = seam::dialogImage(driver);
            ASSERT_GT(opened.width, 0);
            const std::vector<seam::ControlView> controls = driver.controls();
            const seam::Image grouped = seam::dialogImage(driver);
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const seam::ControlView &control = controls[i];
                SCOPED_TRACE(control.role + " \"" + control.name + "\"");
                // Frames and lines lie behind every other control; the others lie side by side.
                std::vector<seam::Rect> above;
                if (control.role == "separator")
                    for (const seam::ControlView &other : controls)
                        if (other.role != "separator")
                            above.push_back(other.rect);
                const seam::Image alone = seam::controlImageAt(driver, i);
                EXPECT_EQ(missingInk(opened, alone, control.rect, above), 0)
                    << "pixels not drawn of the control at " << control.rect.x << "," << control.rect.y;
                EXPECT_EQ(missingInk(grouped, alone, control.rect, above), 0)
                    << "pixels not drawn of the control at " << control.rect.x << "," << control.rect.y
                    << " once it lies in its group";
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

// A disabled text is drawn as the control library draws it: in the disabled grey, embossed by the highlight
// one pixel down-right, so that lighter pixels than the face show beside its strokes; an enabled text is
// black and has none. For a text, a check box's and a radio button's label and a push button's, each
// read back from the control drawn alone, away from its mark and its bevel.
TEST(DrawnDialog, DisabledTextsAreGreyAndEmbossedByTheHighlight)
{
    namespace look = platform::common::look;
    enum class Part { Text, Label, Face };
    struct Row {
        const char *className;
        std::uint32_t style;
        int id;
        Part part;   // where the text lies: the whole control, right of the mark, inside the bevel
    };
    const Row rows[] = {
        {"BorStatic", SS_LEFT, 11, Part::Text},
        {"BorCheck", BS_AUTOCHECKBOX | WS_TABSTOP, 12, Part::Label},
        {"BorRadio", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 13, Part::Label},
        {"BorBtn", BS_PUSHBUTTON | WS_TABSTOP, 14, Part::Face},
    };
    DialogTemplate t;
    t.name = "DISABLEDTEXTS";
    t.caption = "Gesperrte Texte";
    t.style = 0x80C80080;
    t.width = 200;
    t.height = 110;
    for (const bool disabled : {false, true}) {
        int y = disabled ? 55 : 5;
        for (const Row &row : rows) {
            ControlTemplate c;
            c.className = row.className;
            c.style = row.style | (disabled ? WS_DISABLED : 0u);
            c.id = row.id + (disabled ? 10 : 0);
            c.text = "Gewicht Höhe";
            c.x = 10;
            c.y = y;
            c.width = 90;
            c.height = row.part == Part::Face ? 14 : 10;
            y += c.height + 2;
            t.controls.push_back(c);
        }
    }
    ControlTemplate ok;
    ok.className = "BorBtn";
    ok.style = BS_DEFPUSHBUTTON | WS_TABSTOP;
    ok.id = IDOK;
    ok.text = "OK";
    ok.x = 150;
    ok.y = 88;
    ok.width = 32;
    ok.height = 16;
    t.controls.push_back(ok);

    seam::reset();
    seam::expectDialog("DISABLEDTEXTS", [&](seam::DialogDriver &driver) {
        for (const bool disabled : {false, true}) {
            for (const Row &row : rows) {
                SCOPED_TRACE(std::string(row.className) + (disabled ? " disabled" : " enabled"));
                const seam::Image image = seam::controlImage(driver, row.id + (disabled ? 10 : 0));
                ASSERT_GT(image.width, 0);
                // The part the text lies in: a mark is no wider than its control is high, a bevel and the
                // default border take no more than four pixels.
                const int inset = static_cast<int>(std::ceil(4 * image.ratio));
                const int left = row.part == Part::Label ? image.height : row.part == Part::Face ? inset : 0;
                const int top = row.part == Part::Face ? inset : 0;
                const int right = image.width - (row.part == Part::Face ? inset : 0);
                const int bottom = image.height - top;
                const std::uint32_t face = look::face.rgb();
                int darkest = 3 * 255, light = 0;
                for (int y = top; y < bottom; ++y)
                    for (int x = left; x < right; ++x) {
                        const std::uint32_t p = image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] & 0xFFFFFF;
                        darkest = std::min(darkest, brightness(p));
                        light += brightness(p) > brightness(face) + 3 * 24 ? 1 : 0;
                    }
                const int ink = brightness(disabled ? look::disabledText.rgb() : look::text.rgb());
                EXPECT_LE(std::abs(darkest - ink), 3 * 12) << "the text's darkest pixel is not its colour";
                if (disabled) {
                    EXPECT_GE(light, 8) << "no emboss in the highlight beside the grey text";
                } else {
                    EXPECT_EQ(light, 0) << "an enabled text drawn with a highlight";
                }
            }
        }
        driver.pressEscape();
    });
    seam::runDialog(t, nullptr, recording::endOnOkOrCancel);
    EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{"DISABLEDTEXTS"});
    EXPECT_TRUE(seam::unexpectedDialogs().empty());
    seam::reset();
}

} // namespace
