// What the Qt edition adds to look and behave as the Windows edition does on its desktop: the focus mark
// on push buttons, F10 and a lone Alt on the menu bar, the window's icon and application id, and message
// boxes whose buttons carry no icon.
#include "platform/platform.h"
#include "rcscript/resource_script.h"
#include "platform/qt/test_seam_qt.h"
#include "platform/test_seam.h"

#include <gtest/gtest.h>

#include "platform/recording_dialog.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {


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
    ASSERT_EQ(without.width, with.width);
    ASSERT_EQ(without.height, with.height);
    int left = with.width, top = with.height, right = -1, bottom = -1;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (with.pixels[static_cast<std::size_t>(y * with.width + x)] !=
                without.pixels[static_cast<std::size_t>(y * with.width + x)]) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0) << "OK looks the same with and without the focus";
    // A rectangle around the label, inside the bevel (two pixels at the least on every side).
    EXPECT_GE(left, 2);
    EXPECT_GE(top, 2);
    EXPECT_LE(right, with.width - 3);
    EXPECT_LE(bottom, with.height - 3);
    EXPECT_GT(right - left, with.width / 2);
    EXPECT_GT(bottom - top, with.height / 2);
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
