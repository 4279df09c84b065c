// Windows stay on the screen, and push-button labels fit their faces: on both backends.
#include "platform/platform.h"
#include "platform/test_seam.h"

#include <gtest/gtest.h>

#include "platform/recording_dialog.h"

#include <string>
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

// Every push button of a dialog draws its label in one font, and the label stays inside the face with
// one horizontal dialog unit to spare on each side ("Abbrechen" beside "OK" in the exit dialog).
TEST(ButtonFaces, LabelsFitTheirFacesWithRoomToSpareInOneFontPerDialog)
{
    for (const char *name : templateNames) {
        SCOPED_TRACE(name);
        seam::reset();
        seam::expectDialog(name, [](seam::DialogDriver &driver) {
            const int spare = (driver.baseUnitX() + 3) / 4;
            int font = 0;
            const std::vector<platform::common::Control> shown = seam::dialogTemplate(driver.templateName()).controls;
            const std::vector<seam::ControlView> controls = driver.controls();
            ASSERT_EQ(controls.size(), shown.size());
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const seam::ControlView &control = controls[i];
                if (!platform::common::isPushButton(platform::common::controlKind(shown[i].className, shown[i].style)))
                    continue;
                SCOPED_TRACE(control.name);
                ASSERT_GT(control.textWidth, 0);
                EXPECT_LE(control.textWidth + 2 * spare, control.rect.width);
                EXPECT_LE(control.textHeight, control.rect.height);
                if (font == 0)
                    font = control.fontHeight;
                EXPECT_EQ(control.fontHeight, font) << "the push buttons of one dialog differ in their font";
            }
            EXPECT_GT(font, 0);
            driver.pressEscape();
        });
        DialogBox(name, nullptr, recording::endOnOkOrCancel);
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
    }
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
    Handle fitting = open(100, 100, 550, 450);
    const seam::Rect area = seam::availableArea(fitting);
    ASSERT_GT(area.width, 650);
    ASSERT_GT(area.height, 550);
    EXPECT_EQ(seam::windowFrame(fitting), (seam::Rect{100, 100, 550, 450}));

    Handle off = open(area.x + area.width - 100, area.y + area.height - 50, 550, 450);
    const seam::Rect moved = seam::windowFrame(off);
    EXPECT_TRUE(inside(moved, area)) << text(moved) << " in " << text(area);
    EXPECT_EQ(moved.width, 550);
    EXPECT_EQ(moved.height, 450);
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

} // namespace
