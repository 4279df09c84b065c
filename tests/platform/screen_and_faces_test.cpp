// Windows stay on the screen, and push-button labels fit their faces: on every backend.
#include "platform/common/button_font.h"
#include "platform/platform.h"
#include "platform/test_seam.h"

#include <gtest/gtest.h>

#include "platform/backend_differences.h"
#include "platform/recording_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {


bool inside(const seam::Rect &inner, const seam::Rect &outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string text(const seam::Rect &r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

const char *const templateNames[] = {"CALHO", "CALLP", "FIREARMFEATURES", "FINALWEPMODI", "ENDE", "ABOUT"};

// Every push button's label stays inside the face with one horizontal dialog unit to spare on each side
// ("Abbrechen" beside "OK" in the exit dialog), in the dialog's own text size wherever its face has room
// for it: "OK" has that room on every button it is on. A dialog drawn smaller to fit a small screen has
// smaller dialog units and a smaller text size with them; the message boxes keep the room of the dialogs
// drawn at their own size (the largest units).
TEST(ButtonFaces, LabelsFitTheirFacesWithRoomToSpareInTheirFonts)
{
    int units = 0;
    int largestUnits = 0;
    int spare = 0;
    int textFont = 0;   // the dialog's own text size: that of its largest static text, 0 for a message box
    auto check = [&](const seam::ControlView &control) {
        SCOPED_TRACE(control.name);
        ASSERT_GT(control.textWidth, 0);
        EXPECT_LE(control.textWidth + 2 * spare, control.rect.width);
        EXPECT_LE(control.textHeight, control.rect.height);
        if (control.name == "OK" && textFont > 0) {
            EXPECT_EQ(control.fontHeight, textFont) << "OK drawn smaller than the dialog's texts";
        }
    };
    for (const char *name : templateNames) {
        SCOPED_TRACE(name);
        seam::reset();
        seam::expectDialog(name, [&](seam::DialogDriver &driver) {
            units = driver.baseUnitX();
            largestUnits = std::max(largestUnits, units);
            spare = (units + 3) / 4;
            int buttons = 0;
            const std::vector<platform::common::Control> shown = seam::dialogTemplate(driver.templateName()).controls;
            const std::vector<seam::ControlView> controls = driver.controls();
            ASSERT_EQ(controls.size(), shown.size());
            // Found by the template's kinds: a screen reader under Wine calls the template's texts clients.
            textFont = 0;
            for (std::size_t i = 0; i < controls.size(); ++i)
                if (platform::common::controlKind(shown[i].className, shown[i].style) == platform::common::ControlKind::Static)
                    textFont = std::max(textFont, controls[i].fontHeight);
            for (std::size_t i = 0; i < controls.size(); ++i)
                if (platform::common::isPushButton(platform::common::controlKind(shown[i].className, shown[i].style))) {
                    check(controls[i]);
                    ++buttons;
                }
            EXPECT_GT(buttons, 0);
            driver.pressEscape();
        });
        DialogBox(name, nullptr, recording::endOnOkOrCancel);
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
    }
    ASSERT_GT(largestUnits, 0);
    spare = (largestUnits + 3) / 4;
    SCOPED_TRACE("message box");
    textFont = 0;
    const std::vector<seam::ControlView> boxButtons = seam::messageBoxButtons(nullptr);
    ASSERT_FALSE(boxButtons.empty());
    for (const seam::ControlView &control : boxButtons)
        check(control);
}

// The one push-button text size: the largest from the dialog's text size down at which every label keeps
// its spare room, the narrowest face deciding for all; access keys take no room; never below the
// smallest readable size.
TEST(ButtonFaces, TheButtonTextSizeIsTheLargestAtWhichEveryLabelFits)
{
    using platform::common::ButtonFace;
    using platform::common::minimumButtonTextSize;
    // A label is half its size wide per character here.
    auto width = [](int size, std::string_view label) { return static_cast<int>(label.size()) * size / 2; };
    struct Case {
        const char *name;
        int textSize;
        std::vector<ButtonFace> faces;
        int spare;
        int size;
    };
    const Case cases[] = {
        {"fits as it is", 14, {{80, "OK"}, {80, "Abbrechen"}}, 5, 14},              // 63 + 10 <= 80
        {"shrinks to the largest that fits", 14, {{72, "Abbrechen"}}, 5, 13},       // 58 + 10 <= 72
        {"the narrowest face decides", 14, {{200, "OK"}, {72, "Abbrechen"}, {200, "x"}}, 5, 13},
        {"access keys take no room", 14, {{72, "&Abbrechen"}}, 5, 13},
        {"the spare room counts on both sides", 14, {{72, "Abbrechen"}}, 10, 11},  // 49 + 20 <= 72
        {"never below the smallest readable size", 14, {{20, "Abbrechen"}}, 5, minimumButtonTextSize},
        {"a smaller text stays as it is", 7, {{20, "Abbrechen"}}, 5, 7},
        {"no faces", 12, {}, 5, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::common::pushButtonTextSize(c.textSize, c.faces, c.spare, width), c.size);
    }
    const std::vector<ButtonFace> standard = platform::common::standardButtonFaces(64);
    ASSERT_EQ(standard.size(), 2u);
    EXPECT_EQ(standard[0].label, "OK");
    EXPECT_EQ(standard[1].label, "Abbrechen");
    EXPECT_EQ(standard[1].width, 64);
}

class ScreenPlacement : public testing::Test {
protected:
    void SetUp() override
    {
        seam::reset();
        WndClass windowClass;
        windowClass.windowProc = recording::quitOnDestroy;
        windowClass.className = "ScreenPlacement";
        windowClass.menuName = "Menu";
        std::string reason;
        ASSERT_TRUE(RegisterClass(windowClass, &reason)) << reason;
    }
    void TearDown() override
    {
        Msg message;
        for (Handle window : windows_) {
            DestroyWindow(window);
            while (GetMessage(&message)) {
            }
        }
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
    }
    Handle open(int x, int y, int width, int height)
    {
        Handle window = CreateWindow("ScreenPlacement", "Platz", WS_OVERLAPPEDWINDOW, x, y, width, height, nullptr);
        EXPECT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        seam::processEvents();
        windows_.push_back(window);
        return window;
    }

    std::vector<Handle> windows_;
};

TEST_F(ScreenPlacement, TheMainWindowKeepsItsPlaceWhereItFitsAndIsMovedOntoTheScreenWhereNot)
{
    // The program's own 550 x 450 at 100,100 where the screen has room for it, a smaller one elsewhere.
    // Places and sizes are given in pixels at 100 %: where the system scales (Windows at 150 %), they
    // grow with the scale, which a probe 200 pixels wide shows.
    Handle probe = open(0, 0, 200, 150);
    const seam::Rect area = seam::availableArea(probe);
    const int scaled = seam::windowFrame(probe).width;
    ASSERT_GE(scaled, 200);
    const auto grown = [scaled](int given) { return (given * scaled + 100) / 200; };
    const auto given = [scaled](int pixels) { return (pixels * 200 + scaled / 2) / scaled; };
    const int width = std::min(550, given(area.width) - 150), height = std::min(450, given(area.height) - 150);
    const int x = given(area.x) + 100, y = given(area.y) + 100;
    Handle fitting = open(x, y, width, height);
    EXPECT_EQ(seam::windowFrame(fitting), (seam::Rect{grown(x), grown(y), grown(width), grown(height)}));

    Handle off = open(given(area.x + area.width) - 100, given(area.y + area.height) - 50, width, height);
    const seam::Rect moved = seam::windowFrame(off);
    EXPECT_TRUE(inside(moved, area)) << text(moved) << " in " << text(area);
    EXPECT_EQ(moved.width, grown(width));
    EXPECT_EQ(moved.height, grown(height));
    EXPECT_EQ(moved.x + moved.width, area.x + area.width) << "moved only as far as needed";

    Handle large = open(100, 100, area.width + 300, area.height + 200);
    const seam::Rect shrunk = seam::windowFrame(large);
    EXPECT_TRUE(inside(shrunk, area)) << text(shrunk) << " in " << text(area);
}

// A dialog is placed by its template relative to its owner, then kept within the available area.
TEST_F(ScreenPlacement, ADialogOfAnOwnerInTheCornerStaysOnTheScreen)
{
    Handle probe = open(0, 0, 200, 150);
    const seam::Rect area = seam::availableArea(probe);
    Handle owner = open(area.x + area.width - 200, area.y + area.height - 150, 200, 150);
    seam::Rect frame;
    seam::expectDialog("FIREARMFEATURES", [&frame](seam::DialogDriver &driver) {
        frame = driver.frame();
        driver.pressEscape();
    });
    DialogBox("FIREARMFEATURES", owner, recording::endOnOkOrCancel);
    EXPECT_GT(frame.width, 200);
    EXPECT_TRUE(inside(frame, area)) << text(frame) << " in " << text(area);
}

// The screens this runs on are set from outside (tests/CMakeLists.txt on Qt, scripts/test-windows.sh
// under Wine): VARNHOLT_EXPECT_AREA names the available area the run is meant to have, "WIDTHxHEIGHT" in
// the units windows are placed in, so that a run on another screen than intended fails.
TEST_F(ScreenPlacement, EveryDialogLiesWholeOnTheScreenAndIsDrawnSmallerOnlyWhereItMust)
{
    Handle owner = open(100, 100, 550, 450);
    const seam::Rect area = seam::availableArea(owner);
    const seam::Rect ownerFrame = seam::windowFrame(owner);
    EXPECT_TRUE(inside(ownerFrame, area)) << "the main window " << text(ownerFrame) << " in " << text(area);
    if (const char *expected = std::getenv("VARNHOLT_EXPECT_AREA"); expected && *expected) {
        EXPECT_EQ(std::to_string(area.width) + "x" + std::to_string(area.height), expected)
            << "the run is not on the screen it was meant for";
    }

    struct Seen {
        seam::Rect frame, client, ok;
        int baseX = 0, baseY = 0;
    };
    auto show = [owner](const std::string &name) {
        Seen seen;
        seam::expectDialog(name, [&seen](seam::DialogDriver &driver) {
            seen.frame = driver.frame();
            seen.client = driver.client();
            seen.baseX = driver.baseUnitX();
            seen.baseY = driver.baseUnitY();
            for (const seam::ControlView &control : driver.controls())
                if (control.id == 1)
                    seen.ok = control.rect;
            driver.pressEscape();
        });
        DialogBox(name.c_str(), owner, recording::endOnOkOrCancel);
        return seen;
    };
    // The exit dialog is small enough for any screen: its base units are the standard ones.
    const Seen standard = show("ENDE");
    ASSERT_GT(standard.baseX, 0);
    for (const std::string &name : seam::dialogTemplateNames()) {
        SCOPED_TRACE(name);
        const Seen seen = show(name);
        EXPECT_TRUE(inside(seen.frame, area)) << text(seen.frame) << " in " << text(area);
        if (seen.ok.width > 0) {
            const seam::Rect ok{seen.client.x + seen.ok.x, seen.client.y + seen.ok.y, seen.ok.width, seen.ok.height};
            EXPECT_TRUE(inside(ok, area)) << "OK at " << text(ok) << " in " << text(area);
        }
        if (seen.baseX == standard.baseX && seen.baseY == standard.baseY)
            continue;
        // Drawn smaller: then at the standard units (the same frame around a client area grown by them)
        // it would not have fitted.
        EXPECT_LT(seen.baseY, standard.baseY);
        const int width = seen.frame.width - seen.client.width + seen.client.width * standard.baseX / seen.baseX;
        const int height = seen.frame.height - seen.client.height + seen.client.height * standard.baseY / seen.baseY;
        EXPECT_TRUE(width > area.width || height > area.height)
            << "drawn smaller though " << width << "x" << height << " fits " << text(area);
    }
}

} // namespace
