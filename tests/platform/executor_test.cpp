// The executor of the backends that draw their own windows (platform/common/executor.h) over a surface
// that records what it is asked to show and plays the user's events from a script: what the contract
// suite cannot see through a backend, since the page's own script guards the same places (events for a
// dialog behind the innermost one) or the test seam takes them (the program's end). A runner of its own:
// the executor defines the layer's window calls, which the Qt backend defines in the main runner.
#include "platform/common/executor.h"
#include "platform/common/hooks.h"
#include "platform/test_seam.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::common::SurfaceEvent;

// A surface that shows nothing: it keeps the controls it was given by dialog and id, the checks and
// removals it was asked for, and answers nextEvent from a script of events made when they are due.
class RecordingSurface final : public platform::common::DialogSurface {
public:
    std::vector<Handle> dialogs;   // in the order created
    std::map<Handle, std::map<int, Handle>> controlsById;
    std::vector<Handle> removed;
    std::vector<std::string> built;   // what the dialogs were given, in order: control, group, built, focus
    int endedPages = 0;
    std::deque<std::function<SurfaceEvent()>> script;

    Handle control(std::size_t dialog, int id) { return controlsById[dialogs.at(dialog)][id]; }

    void fontReady() override {}
    platform::common::BaseUnits baseUnits(int) override { return {9, 17}; }
    int labelWidth(int, std::string_view label) override { return static_cast<int>(label.size()) * 7; }
    int buttonBevel() override { return 2; }
    int markRoom(int) override { return 16; }
    platform::ScreenRect screenArea() override { return {0, 0, 1024, 768}; }
    platform::ScreenSize frameExtras(Handle) override { return {8, 30}; }
    void createDialog(Handle dialog, Handle, const std::string &, platform::common::TitleBar, const std::string &) override
    {
        dialogs.push_back(dialog);
    }
    void placeDialog(Handle, platform::common::PixelRect, int) override {}
    void createControl(Handle dialog, Handle control, const platform::common::ControlLook &look) override
    {
        controlsById[dialog].emplace(look.id, control);
        built.push_back("control");
    }
    void labelEdit(Handle, Handle) override {}
    void createGroup(Handle, int, int, const std::string &, const std::vector<Handle> &) override
    {
        built.push_back("group");
    }
    void dialogBuilt(Handle) override { built.push_back("built"); }
    void createMainWindow(Handle, const std::string &, platform::ScreenRect, const std::string &) override {}
    void showWindow(Handle, bool) override {}
    void showCheck(Handle, int) override {}
    void focus(Handle) override { built.push_back("focus"); }
    Handle focused() override { return nullptr; }
    std::string editText(Handle) override { return ""; }
    void remove(Handle window) override { removed.push_back(window); }
    bool nextEvent(SurfaceEvent &event, bool) override
    {
        if (script.empty())
            return false;   // the test has run out of events: the loop gives up rather than wait
        event = script.front()();
        script.pop_front();
        return true;
    }
    void messageBox(const std::string &, const std::string &, unsigned, int) override {}
    bool carriesMenu(const std::string &) override { return true; }
    void beforeWaiting() override {}
    void programEnded() override { ++endedPages; }
};

RecordingSurface *surface = nullptr;

SurfaceEvent click(Handle window) { return SurfaceEvent{SurfaceEvent::Kind::Click, window, {}, 0}; }
SurfaceEvent closeBox(Handle window) { return SurfaceEvent{SurfaceEvent::Kind::Close, window, {}, 0}; }

class Executor : public testing::Test {
protected:
    void SetUp() override
    {
        recording = RecordingSurface{};
        surface = &recording;
        commands.clear();
        platform::hooks() = platform::Hooks{};
    }
    void TearDown() override { platform::hooks() = platform::Hooks{}; }

    RecordingSurface recording;

public:
    static inline std::vector<std::pair<std::size_t, int>> commands;   // (dialog in creation order, id)
};

std::size_t dialogIndex(Handle dialog)
{
    for (std::size_t i = 0; i < surface->dialogs.size(); ++i)
        if (surface->dialogs[i] == dialog)
            return i;
    return static_cast<std::size_t>(-1);
}

// The inner dialog: records its commands and ends on Cancel.
bool innerProcedure(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message != WM_COMMAND)
        return message == WM_INITDIALOG;
    Executor::commands.emplace_back(dialogIndex(dialog), LOWORD(wParam));
    if (LOWORD(wParam) == IDCANCEL)
        EndDialog(dialog, IDCANCEL);
    return true;
}

// The outer dialog: OK opens the inner one over it and then ends with 7 and the check of its first
// radio button as it is once the inner one has ended (a click on it meanwhile must not have reached it).
bool outerProcedure(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message != WM_COMMAND)
        return message == WM_INITDIALOG;
    Executor::commands.emplace_back(dialogIndex(dialog), LOWORD(wParam));
    if (LOWORD(wParam) == IDOK) {
        DialogBox("CALHO", dialog, innerProcedure);
        const LResult check = SendMessage(GetDlgItem(dialog, IDC_CALIBER_1), BM_GETCHECK, 0, 0);
        EndDialog(dialog, 7 + static_cast<int>(check) * 100);
    }
    return true;
}

} // namespace

platform::common::DialogSurface &platform::common::drawingSurface() { return *surface; }

// While a dialog runs over another one, the user's clicks and close box on the one behind reach nothing:
// only the innermost dialog takes events, as a modal dialog does.
TEST_F(Executor, EventsReachOnlyTheInnermostRunningDialog)
{
    RecordingSurface &s = recording;
    s.script = {
        [&s] { return click(s.control(0, IDOK)); },           // outer OK: opens the inner dialog
        [&s] { return click(s.control(0, IDC_CALIBER_1)); },   // behind the inner one: dropped
        [&s] { return closeBox(s.dialogs.at(0)); },            // likewise
        [&s] { return click(s.control(1, IDC_CALIBER_2)); },   // the inner one's own radio button
        [&s] { return closeBox(s.dialogs.at(1)); },            // ends the inner one
    };
    EXPECT_EQ(DialogBox("CALHO", nullptr, outerProcedure), 7);
    const std::vector<std::pair<std::size_t, int>> expected = {{0, IDOK}, {1, IDC_CALIBER_2}, {1, IDCANCEL}};
    EXPECT_EQ(commands, expected);
    EXPECT_TRUE(s.script.empty());
    ASSERT_EQ(s.dialogs.size(), 2u);
    EXPECT_EQ(s.removed, (std::vector<Handle>{s.dialogs[1], s.dialogs[0]}));   // each gone once it ended
}

// The quit message ends the message loop; the page's end (every window removed, the end page shown)
// follows unless the quit hook takes the program's end in its place.
TEST_F(Executor, TheQuitMessageEndsTheProgramUnlessTheQuitHookTakesIt)
{
    struct Case {
        const char *name;
        bool hooked;
    };
    const Case cases[] = {{"the program's own end", false}, {"the hook takes it", true}};
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        recording = RecordingSurface{};
        int hookedCode = -1;
        platform::hooks().quitTaken = row.hooked ? std::function<void(int)>([&](int code) { hookedCode = code; })
                                                 : std::function<void(int)>();
        ASSERT_TRUE(RegisterClass(WndClass{0, [](Handle, unsigned, WParam, LParam) -> LResult { return 0; }, "Haupt", ""}));
        Handle window = CreateWindow("Haupt", "Varnholt", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr);
        ASSERT_NE(window, nullptr);
        PostMessage(window, WM_COMMAND, 101, 0);
        PostQuitMessage(3);
        Msg message;
        ASSERT_TRUE(GetMessage(&message));
        EXPECT_EQ(message.message, WM_COMMAND);
        EXPECT_FALSE(GetMessage(&message));
        EXPECT_EQ(message.wParam, 3u);
        EXPECT_EQ(hookedCode, row.hooked ? 3 : -1);
        EXPECT_EQ(recording.endedPages, row.hooked ? 0 : 1);
        EXPECT_EQ(recording.removed, row.hooked ? std::vector<Handle>{} : std::vector<Handle>{window});
        if (row.hooked)
            DestroyWindow(window);
    }
}

// A surface that lays a dialog out as a whole (the page's touch sheet) hears once that every view of it
// is there, its groups included, and before the dialog manager first moves the focus.
TEST_F(Executor, ADialogIsToldBuiltOnceAfterItsViewsAndBeforeItsFocus)
{
    EXPECT_EQ(DialogBox("FIREARMFEATURES", nullptr, innerProcedure), 0);   // no events: the loop gives up
    const std::vector<std::string> &calls = recording.built;
    const auto built = std::find(calls.begin(), calls.end(), "built");
    ASSERT_NE(built, calls.end());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "built"), 1);
    for (const char *before : {"control", "group"}) {
        SCOPED_TRACE(before);
        EXPECT_NE(std::find(calls.begin(), built, before), built);
        EXPECT_EQ(std::find(built, calls.end(), before), calls.end());
    }
    EXPECT_NE(std::find(built, calls.end(), "focus"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), built, "focus"), built);
}
