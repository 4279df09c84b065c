// What the Qt edition adds to look and behave as the Windows edition does on its desktop: the focus mark
// on push buttons, F10 and a lone Alt on the menu bar, the window's icon and application id, and message
// boxes whose buttons carry no icon.
#include "platform/platform.h"
#include "resources/program_resources.h"
#include "platform/qt/test_seam_qt.h"
#include "platform/test_seam.h"

#include <gtest/gtest.h>

#include "platform/recording_dialog.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {


// The smallest rectangle that holds every pixel in which the two pictures differ; empty where they agree.
// Pictures of different sizes differ everywhere.
seam::Rect changedArea(const seam::Image &before, const seam::Image &after)
{
    if (before.width != after.width || before.height != after.height)
        return seam::Rect{0, 0, std::max(before.width, after.width), std::max(before.height, after.height)};
    int left = after.width, top = after.height, right = -1, bottom = -1;
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (after.pixels[static_cast<std::size_t>(y * after.width + x)] !=
                before.pixels[static_cast<std::size_t>(y * after.width + x)]) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? seam::Rect{} : seam::Rect{left, top, right - left + 1, bottom - top + 1};
}

bool inside(const seam::Rect &inner, const seam::Rect &outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The program's main window with its menu; destroyed, and its quit message taken, at the end.
class MainWindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        seam::reset();
        WndClass windowClass;
        windowClass.windowProc = recording::quitOnDestroy;
        windowClass.className = "Varnholt - Drevmark V1.02";
        windowClass.menuName = "Menu";
        std::string reason;
        ASSERT_TRUE(RegisterClass(windowClass, &reason)) << reason;
        window_ = CreateWindow(windowClass.className.c_str(), "Varnholt", WS_OVERLAPPEDWINDOW, 100, 100, 550, 450, nullptr);
        ASSERT_NE(window_, nullptr);
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
        // Shown, laid out and with the keyboard, as the window is by the time a person presses a key.
        for (int round = 0; round < 50 && !seam::isActiveWindow(window_); ++round)
            seam::processEvents();
        seam::processEvents();
    }
    void TearDown() override
    {
        if (window_)
            DestroyWindow(window_);
        Msg message;
        while (GetMessage(&message)) {
        }
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
    }

    Handle window_ = nullptr;
};

// With the focus on OK, OK shows a mark inside its face that it does not show without the focus, also
// as the default button, which it stays either way in a caliber dialog.
TEST(QtDesktopFinish, PushButtonShowsTheFocusMarkInsideItsFace)
{
    const ResourceScript *script = programResources();
    ASSERT_NE(script, nullptr);
    const DialogTemplate *caliber = script->dialog("CALLP");
    ASSERT_NE(caliber, nullptr);
    seam::reset();
    seam::Image without, with;
    int focusedAtEnd = seam::noControl;
    seam::expectDialog("CALLP", [&](seam::DialogDriver &driver) {
        ASSERT_NE(driver.focusedId(), IDOK);
        without = seam::controlImage(driver, IDOK);
        for (int tabs = 0; tabs < 10 && driver.focusedId() != IDOK; ++tabs)
            driver.pressKey(seam::Key::Tab);
        focusedAtEnd = driver.focusedId();
        seam::processEvents();
        with = seam::controlImage(driver, IDOK);
        driver.pressEscape();
    });
    seam::runDialog(*caliber, nullptr, recording::endOnOkOrCancel);
    ASSERT_EQ(focusedAtEnd, IDOK);
    ASSERT_GT(without.width, 0);
    const seam::Rect mark = changedArea(without, with);
    ASSERT_GT(mark.width, 0) << "OK looks the same with and without the focus";
    // A rectangle around the label, inside the bevel (two pixels at the least on every side).
    EXPECT_GE(mark.x, 2);
    EXPECT_GE(mark.y, 2);
    EXPECT_LE(mark.x + mark.width, with.width - 2);
    EXPECT_LE(mark.y + mark.height, with.height - 2);
    EXPECT_GT(mark.width, with.width / 2);
    EXPECT_GT(mark.height, with.height / 2);
}

// F10 or Alt pressed and released alone select "Datei"; the arrows move along the titles; Return or Down
// opens the selected title's pop-up; Esc closes it again.
TEST_F(MainWindowFixture, F10AndALoneAltSelectTheMenuBarAndTheKeysOpenItsPopups)
{
    ASSERT_EQ(seam::menuBarTitles(window_).front(), "&Datei");
    const int titles = static_cast<int>(seam::menuBarTitles(window_).size());
    ASSERT_GE(titles, 2);
    struct Case {
        const char *what;
        seam::Key enter;
        seam::Key open;
    };
    const Case cases[] = {{"Alt, then Down", seam::Key::Alt, seam::Key::Down},
                          {"F10, then Return", seam::Key::F10, seam::Key::Enter}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(seam::selectedMenuBarTitle(window_), -1);
        seam::pressOnWindow(window_, c.enter);
        EXPECT_EQ(seam::selectedMenuBarTitle(window_), 0);
        EXPECT_EQ(seam::openMenuBarPopup(window_), -1) << "selecting opens nothing yet";
        seam::pressOnWindow(window_, seam::Key::Right);
        EXPECT_EQ(seam::selectedMenuBarTitle(window_), 1);
        seam::pressOnWindow(window_, seam::Key::Left);
        EXPECT_EQ(seam::selectedMenuBarTitle(window_), 0);
        seam::pressOnWindow(window_, c.open);
        EXPECT_EQ(seam::openMenuBarPopup(window_), 0);
        seam::pressOnWindow(window_, seam::Key::Escape);
        seam::pressOnWindow(window_, seam::Key::Escape);
        EXPECT_EQ(seam::openMenuBarPopup(window_), -1);
        EXPECT_EQ(seam::selectedMenuBarTitle(window_), -1);
    }
    // A second F10 leaves the menu bar, as on Windows.
    seam::pressOnWindow(window_, seam::Key::F10);
    seam::pressOnWindow(window_, seam::Key::F10);
    EXPECT_EQ(seam::selectedMenuBarTitle(window_), -1);
}

// What the keyboard selects is drawn highlighted, as in any menu bar: the title that F10 or a lone Alt
// selects and the one the arrows reach, and in the open pop-up the item the arrows reach. The picture
// changes over most of that title, or of the two items, and nowhere outside them.
TEST_F(MainWindowFixture, WhatTheKeyboardSelectsInTheMenuIsDrawnHighlighted)
{
    const seam::Image idle = seam::menuBarImage(window_);
    ASSERT_GT(idle.width, 0);
    auto expectMarked = [&](const seam::Rect &changed, const seam::Rect &where) {
        ASSERT_GT(changed.width, 0) << "the picture did not change";
        EXPECT_TRUE(inside(changed, where));
        EXPECT_GT(changed.width, where.width / 2);
        EXPECT_GT(changed.height, where.height / 2);
    };
    for (const seam::Key enter : {seam::Key::F10, seam::Key::Alt}) {
        SCOPED_TRACE(enter == seam::Key::F10 ? "F10" : "a lone Alt");
        seam::pressOnWindow(window_, enter);
        ASSERT_EQ(seam::selectedMenuBarTitle(window_), 0);
        expectMarked(changedArea(idle, seam::menuBarImage(window_)), seam::menuBarTitleRect(window_, 0));
        seam::pressOnWindow(window_, seam::Key::Right);
        expectMarked(changedArea(idle, seam::menuBarImage(window_)), seam::menuBarTitleRect(window_, 1));
        seam::pressOnWindow(window_, seam::Key::Escape);
        ASSERT_EQ(seam::selectedMenuBarTitle(window_), -1);
        EXPECT_EQ(changedArea(idle, seam::menuBarImage(window_)).width, 0) << "the mark stays after Esc";
    }

    seam::pressOnWindow(window_, seam::Key::F10);
    seam::pressOnWindow(window_, seam::Key::Down);
    ASSERT_EQ(seam::openMenuBarPopup(window_), 0);
    const seam::Image onFirst = seam::openPopupImage(window_);
    seam::pressOnWindow(window_, seam::Key::Down);
    const seam::Rect first = seam::popupItemRect(window_, 0), second = seam::popupItemRect(window_, 1);
    ASSERT_GT(second.height, 0);
    const seam::Rect both{first.x, first.y, std::max(first.width, second.width), second.y + second.height - first.y};
    const seam::Rect changed = changedArea(onFirst, seam::openPopupImage(window_));
    expectMarked(changed, both);
    EXPECT_LT(changed.y, first.y + first.height) << "the first item keeps its mark";
    EXPECT_GT(changed.y + changed.height, second.y) << "the second item is not marked";
    seam::pressOnWindow(window_, seam::Key::Escape);
    seam::pressOnWindow(window_, seam::Key::Escape);
}

// Inside an open pop-up an item is chosen with its letter alone, and says so to a screen reader ("H" for
// "&Hold Out", not Alt+H, which only the menu bar takes); a separator has no key.
TEST_F(MainWindowFixture, ItemsOfAnOpenPopupReportTheLetterThatChoosesThem)
{
    seam::pressOnWindow(window_, seam::Key::F10);
    seam::pressOnWindow(window_, seam::Key::Right);
    seam::pressOnWindow(window_, seam::Key::Down);
    ASSERT_EQ(seam::openMenuBarPopup(window_), 1);
    const std::vector<std::string> keys = seam::openPopupItemKeys(window_);
    const std::vector<std::string> titles = seam::menuItemTitles(window_, 1);
    ASSERT_EQ(keys.size(), titles.size());
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(titles.front(), "&Hold Out");
    EXPECT_EQ(keys.front(), "H");
    for (std::size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        const std::size_t marker = titles[i].find('&');
        const std::string letter = marker == std::string::npos ? "" : std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(titles[i][marker + 1]))));
        EXPECT_EQ(keys[i], letter);
    }
    seam::pressOnWindow(window_, seam::Key::Escape);
    seam::pressOnWindow(window_, seam::Key::Escape);
}

// The desktop groups the window with its launcher by the application id and shows the program's icon,
// ICON_1 (64 x 64) of the resources.
TEST_F(MainWindowFixture, WindowCarriesTheProgramsIconAndApplicationId)
{
    EXPECT_EQ(seam::desktopFileName(), "org.varnholt.Varnholt");
    const std::vector<int> sizes = seam::windowIconSizes(window_);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), 64), sizes.end());
}

TEST_F(MainWindowFixture, MessageBoxButtonsCarryNoIcon)
{
    EXPECT_TRUE(seam::messageBoxButtonsWithIcons(window_).empty());
}

} // namespace
