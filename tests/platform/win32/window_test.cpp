// The Win32 backend's main window and message queue: the class with the menu and icon compiled into the
// program, the window where the program puts it, thread messages without a window, the quit code, and a
// failed registration with its reason.
#include "platform/win32/win32_api.h"

#include "platform/test_seam.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In here the layer's PostQuitMessage is known as layerPostQuitMessage (see win32_api.h); the plain name
// is the system's.
void postQuit(int code) { layerPostQuitMessage(code); }

std::vector<unsigned> commands;

LResult recordingWindowProc(Handle window, unsigned message, WParam wParam, LParam lParam)
{
    if (message == WM_COMMAND) {
        commands.push_back(static_cast<unsigned>(LOWORD(wParam)));
        return 0;
    }
    if (message == WM_DESTROY) {
        postQuit(7);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class Win32WindowTest : public ::testing::Test {
protected:
    static constexpr const char *className = "Varnholt Fenstertest";

    void SetUp() override
    {
        commands.clear();
        WndClass windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.windowProc = recordingWindowProc;
        windowClass.className = className;
        windowClass.menuName = "Menu";
        std::string reason;
        ASSERT_TRUE(RegisterClass(windowClass, &reason)) << reason;
        window = CreateWindow(className, "Varnholt - Drevmark V1.02", WS_OVERLAPPEDWINDOW, 100, 100, 550, 450, nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }

    void TearDown() override
    {
        if (window && IsWindow(platform::hwnd(window)))
            DestroyWindow(window);
        // Take what the destruction posted, up to the quit message.
        Msg message;
        while (GetMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        UnregisterClassW(platform::wide(className).c_str(), platform::instance());
    }

    Handle window = nullptr;
};

TEST_F(Win32WindowTest, WindowStandsWhereTheProgramPutsItWithTheMenuAndIconOfTheResources)
{
    EXPECT_EQ(seam::windowFrame(window), (seam::Rect{100, 100, 550, 450}));
    EXPECT_TRUE(seam::isVisible(window));
    EXPECT_TRUE(seam::isNormalState(window));
    EXPECT_EQ(seam::menuBarTitles(window), (std::vector<std::string>{"&Datei", "Neue &Waffe", "&Hilfe"}));
    EXPECT_EQ(seam::menuItemTitles(window, 0), (std::vector<std::string>{"&Letzte Waffe anzeigen", "-", "&Ende"}));
    // The help menu stands at the right end of the menu bar.
    const std::vector<seam::Rect> titles = seam::menuBarTitleRects(window);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_GE(titles[2].x + titles[2].width, seam::menuBarWidth(window) - 4);
    EXPECT_GT(titles[2].x, titles[1].x + titles[1].width + 100);
    // The class icon is the program's ICON_1, not the system's standard icon.
    HICON icon = reinterpret_cast<HICON>(GetClassLongPtrW(platform::hwnd(window), GCLP_HICON));
    EXPECT_NE(icon, nullptr);
    EXPECT_NE(icon, LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));
    EXPECT_NE(FindResourceW(platform::instance(), L"ICON_1", MAKEINTRESOURCEW(14)), nullptr);   // RT_GROUP_ICON
}

TEST_F(Win32WindowTest, MenuCommandsAndThreadMessagesGoThroughTheProgramsLoop)
{
    seam::chooseMenuItem(window, IDM_SHOW_LAST);
    ASSERT_TRUE(PostMessage(nullptr, WM_NULL, 0, 4711));
    bool threadMessage = false;
    Msg message;
    while (!threadMessage && GetMessage(&message)) {
        if (message.window == nullptr && message.message == WM_NULL && message.lParam == 4711) {
            threadMessage = true;
            break;
        }
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    EXPECT_TRUE(threadMessage);
    EXPECT_EQ(commands, std::vector<unsigned>{IDM_SHOW_LAST});
}

// The quit message keeps its place in the queue: what was posted before it comes first, what was
// posted after it waits behind it.
TEST_F(Win32WindowTest, TheQuitMessageKeepsItsPlaceInTheQueue)
{
    PostMessage(nullptr, WM_NULL, 0, 1);
    postQuit(3);
    PostMessage(nullptr, WM_NULL, 0, 2);
    std::vector<LParam> before;
    Msg message;
    while (GetMessage(&message))
        before.push_back(message.lParam);
    EXPECT_EQ(before, std::vector<LParam>{1});
    EXPECT_EQ(QuitExitCode(), 3);
    ASSERT_TRUE(GetMessage(&message));
    EXPECT_EQ(message.lParam, 2);
}

TEST_F(Win32WindowTest, ClosingTheWindowDestroysItAndEndsTheLoopWithItsCode)
{
    seam::closeWindow(window);
    EXPECT_FALSE(IsWindow(platform::hwnd(window)));
    Msg message;
    while (GetMessage(&message)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    EXPECT_EQ(QuitExitCode(), 7);
    window = nullptr;
    postQuit(0);   // for TearDown's loop
}

// The program may register its class again once its windows are gone (the shell's tests start it many
// times in one process); while a window of it lives, registration fails.
TEST_F(Win32WindowTest, ARegistrationFailsWithItsReason)
{
    WndClass again;
    again.windowProc = recordingWindowProc;
    again.className = className;
    std::string reason;
    EXPECT_FALSE(RegisterClass(again, &reason));
    EXPECT_FALSE(reason.empty());

    DestroyWindow(window);
    window = nullptr;
    reason.clear();
    EXPECT_TRUE(RegisterClass(again, &reason)) << reason;
}

} // namespace
