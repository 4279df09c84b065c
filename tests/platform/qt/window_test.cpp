// The main window and the message loop: class registration and its failures, the menu of the script,
// menu commands posted to the queue, WM_QUIT, and closing the window.
#include "platform/platform.h"
#include "platform/test_seam.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<unsigned, int>> calls;   // message and command id the window procedure saw

LResult recordingWindowProc(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    calls.emplace_back(message, message == WM_COMMAND ? LOWORD(wParam) : 0);
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Restores one environment variable when it goes out of scope.
class SavedVariable {
public:
    explicit SavedVariable(const char *name) : name_(name)
    {
        if (const char *value = std::getenv(name)) {
            had_ = true;
            value_ = value;
        }
    }
    ~SavedVariable()
    {
        if (had_)
            setenv(name_, value_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char *name_;
    bool had_ = false;
    std::string value_;
};

// Every message posted so far, WM_QUIT included, taken from the queue without waiting for more: a
// marker posted behind them ends the taking, so a message that never came cannot make a test wait.
std::vector<Msg> takePosted()
{
    constexpr LParam marker = 0x5EA1;
    PostMessage(nullptr, WM_NULL, 0, marker);
    std::vector<Msg> taken;
    Msg message;
    for (;;) {
        GetMessage(&message);
        if (message.window == nullptr && message.message == WM_NULL && message.lParam == marker)
            return taken;
        taken.push_back(message);
    }
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        seam::reset();
        calls.clear();
    }
    void TearDown() override
    {
        if (window_)
            DestroyWindow(window_);
        // Leave the queue empty for whatever runs next in this process.
        constexpr int marker = 12345;
        PostQuitMessage(marker);
        Msg message;
        while (GetMessage(&message) || message.wParam != marker) {
        }
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
    }

    Handle createMainWindow()
    {
        WndClass windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.windowProc = recordingWindowProc;
        windowClass.className = "Varnholt - Drevmark V1.02";
        windowClass.menuName = "Menu";
        std::string reason;
        EXPECT_TRUE(RegisterClass(windowClass, &reason)) << reason;
        window_ = CreateWindow("Varnholt - Drevmark V1.02", "Varnholt - Drevmark V1.02", WS_OVERLAPPEDWINDOW, 100,
                               100, 550, 450, nullptr);
        EXPECT_NE(window_, nullptr);
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
        return window_;
    }

    Handle window_ = nullptr;
};

// ---- registration ---------------------------------------------------------------------------------------

TEST_F(WindowTest, RegistrationFailsWithAReasonWhenNoWindowCanBeShown)
{
    WndClass windowClass;
    windowClass.windowProc = recordingWindowProc;
    windowClass.className = "Probe";
    {
        SavedVariable display("DISPLAY"), wayland("WAYLAND_DISPLAY"), platform("QT_QPA_PLATFORM");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        std::string reason;
        EXPECT_FALSE(RegisterClass(windowClass, &reason));
        EXPECT_NE(reason.find("DISPLAY"), std::string::npos) << reason;
    }
    EXPECT_EQ(CreateWindow("Probe", "x", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr), nullptr);
}

// A window-system plug-in that cannot be loaded ends the program with a reason and a failure code, not
// with Qt's abort. Runs in a fresh child process, where no application exists yet.
TEST_F(WindowTest, PlatformPluginFailureEndsCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("QT_QPA_PLATFORM", "no-such-window-system", 1);
            createMainWindow();
            std::_Exit(99);   // not reached when the plug-in fails
        },
        testing::ExitedWithCode(EXIT_FAILURE), "Can not Register Class: no window can be shown: .*platform plugin");
}

// ---- the window and its menu ------------------------------------------------------------------------------

TEST_F(WindowTest, MainWindowHasTheScriptsMenuAndItsPlace)
{
    Handle window = createMainWindow();
    EXPECT_TRUE(seam::isVisible(window));
    EXPECT_TRUE(seam::isNormalState(window));
    EXPECT_EQ(seam::windowFrame(window), (seam::Rect{100, 100, 550, 450}));
    EXPECT_EQ(seam::menuBarTitles(window), (std::vector<std::string>{"&Datei", "Neue &Waffe", "&Hilfe"}));
    EXPECT_EQ(seam::menuItemTitles(window, 0), (std::vector<std::string>{"&Letzte Waffe anzeigen", "-", "&Ende"}));
    EXPECT_EQ(seam::menuItemTitles(window, 2), (std::vector<std::string>{"&Hilfe", "-", "Ü&ber"}));
    EXPECT_EQ(seam::menuItemTitles(window, 1).size(), 10u);
}

TEST_F(WindowTest, TheHelpMenuStandsAtTheRightEndOfTheMenuBar)
{
    Handle window = createMainWindow();
    const std::vector<seam::Rect> titles = seam::menuBarTitleRects(window);
    ASSERT_EQ(titles.size(), 3u);
    const int width = seam::menuBarWidth(window);
    EXPECT_LT(titles[0].x, width / 4) << "Datei on the left";
    EXPECT_LT(titles[1].x + titles[1].width, width / 2) << "Neue Waffe beside it";
    EXPECT_GT(titles[2].x, width * 3 / 4) << "Hilfe at the right end";
    EXPECT_LE(titles[2].x + titles[2].width, width);
}

TEST_F(WindowTest, MenuCommandsArePostedAndReachTheProcedureThroughTheLoop)
{
    Handle window = createMainWindow();
    for (int id : {117, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 118, 116}) {
        SCOPED_TRACE(id);
        calls.clear();
        seam::chooseMenuItem(window, id);
        EXPECT_TRUE(calls.empty()) << "the procedure ran inside the click";
        const std::vector<Msg> posted = takePosted();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].window, window);
        EXPECT_EQ(posted[0].message, WM_COMMAND);
        EXPECT_EQ(LOWORD(posted[0].wParam), id);
        TranslateMessage(&posted[0]);
        DispatchMessage(&posted[0]);
        EXPECT_EQ(calls, (std::vector<std::pair<unsigned, int>>{{WM_COMMAND, id}}));
    }
}

TEST_F(WindowTest, PostedMessagesComeInOrderAndQuitEndsTheLoop)
{
    Handle window = createMainWindow();
    PostMessage(window, WM_COMMAND, 117, 0);
    PostMessage(window, WM_COMMAND, 4711, 0);   // unknown to the program: default processing answers 0
    PostQuitMessage(3);
    Msg message;
    std::vector<int> dispatched;
    while (GetMessage(&message)) {
        dispatched.push_back(LOWORD(message.wParam));
        EXPECT_EQ(DispatchMessage(&message), 0);
    }
    EXPECT_EQ(dispatched, (std::vector<int>{117, 4711}));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_EQ(QuitExitCode(), 3);
}

TEST_F(WindowTest, AltF4ClosesTheWindowWithoutAWindowManager)
{
    Handle window = createMainWindow();
    seam::altF4OnWindow(window);
    window_ = nullptr;   // destroyed by the close
    EXPECT_EQ(calls, (std::vector<std::pair<unsigned, int>>{{WM_CLOSE, 0}, {WM_DESTROY, 0}}));
    takePosted();
}

TEST_F(WindowTest, ClosingTheWindowDestroysItAndSendsDestroy)
{
    Handle window = createMainWindow();
    seam::closeWindow(window);
    window_ = nullptr;   // destroyed by the close
    EXPECT_EQ(calls, (std::vector<std::pair<unsigned, int>>{{WM_CLOSE, 0}, {WM_DESTROY, 0}}));
    std::vector<Msg> posted = takePosted();   // the procedure posted WM_QUIT on WM_DESTROY
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].message, WM_QUIT);
    EXPECT_EQ(QuitExitCode(), 0);

    // A message still posted to the destroyed window reaches no procedure.
    calls.clear();
    PostMessage(window, WM_COMMAND, 117, 0);
    posted = takePosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(DispatchMessage(&posted[0]), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(UpdateWindow(window));
}

TEST_F(WindowTest, ADialogFromTheLoopHasTheFocusAndDisablesTheWindow)
{
    Handle window = createMainWindow();
    bool windowEnabled = true;
    bool focusOnFirstTabStop = false;
    seam::expectDialog("ENDE", [&](seam::DialogDriver &driver) {
        windowEnabled = seam::isEnabled(window);
        focusOnFirstTabStop = GetFocus() == GetDlgItem(driver.dialog, IDOK);
        driver.click(IDCANCEL);
    });
    const auto exitProc = [](Handle dialog, unsigned message, WParam wParam, LParam) {
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            EndDialog(dialog, 0);
            return true;
        }
        return message == WM_INITDIALOG;
    };
    EXPECT_EQ(DialogBox("ENDE", window, exitProc), 0);
    EXPECT_FALSE(windowEnabled);
    EXPECT_TRUE(focusOnFirstTabStop);
    EXPECT_TRUE(seam::isEnabled(window));
}

TEST_F(WindowTest, TheKeyboardGoesBackToTheWindowWhenADialogOrBoxEnds)
{
    // Without a window manager nothing but the program hands the input focus back to the main window,
    // and the menu's access keys would then reach nobody.
    Handle window = createMainWindow();
    seam::expectDialog("ENDE", [](seam::DialogDriver &driver) { driver.pressEscape(); });
    const auto exitProc = [](Handle dialog, unsigned message, WParam wParam, LParam) {
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return true;
        }
        return message == WM_INITDIALOG;
    };
    DialogBox("ENDE", window, exitProc);
    seam::processEvents();
    EXPECT_TRUE(seam::isActiveWindow(window));
}

} // namespace
