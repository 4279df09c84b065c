// The page's events reach only the innermost running dialog. The page makes an outer dialog inert while
// another runs over it, but an event it already holds for the outer one (taken before the inner dialog
// showed, or from a page script) must wait behind the inner dialog, not act in the outer one under it.
#include "platform/platform.h"
#include "platform/test_seam.h"
#include "platform/web/page_protocol.h"
#include "resources/resource_ids.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// An event the page holds for the program, as its listeners queue one.
EM_JS(void, pageQueues, (int type, Handle window, int a), { VH.push(type, window, a, 0); });

struct Nesting {
    Handle outer = nullptr;
    std::vector<int> outerCommands;   // what reached the outer dialog while the inner one ran
    LResult checkWhileInner = -1;     // the outer dialog's check box once the events were taken
    bool inInner = false;
};
Nesting nesting;

bool innerDialog(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL))
        EndDialog(dialog, static_cast<int>(wParam));
    return message == WM_INITDIALOG;
}

// The outer dialog opens the inner one on its OK and ends on its second OK or on Cancel.
bool outerDialog(Handle dialog, unsigned message, WParam wParam, LParam)
{
    if (message == WM_INITDIALOG)
        nesting.outer = dialog;
    if (message != WM_COMMAND)
        return message == WM_INITDIALOG;
    if (nesting.inInner) {
        nesting.outerCommands.push_back(static_cast<int>(wParam));
        return true;
    }
    if (wParam == IDOK && nesting.outerCommands.empty() && nesting.outer) {
        nesting.inInner = true;
        DialogBox("ENDE", dialog, innerDialog);
        nesting.inInner = false;
        nesting.outer = nullptr;   // once: the next OK ends the dialog
        return true;
    }
    if (wParam == IDOK || wParam == IDCANCEL)
        EndDialog(dialog, static_cast<int>(wParam));
    return true;
}

} // namespace

TEST(PageDispatch, EventsForAnOuterDialogDoNotActWhileAnInnerOneRuns)
{
    using namespace platform::web;
    struct Case {
        const char *what;
        int type;
        bool onCheckBox;   // the event's window: the outer dialog's check box, else the outer dialog
        int a;
    };
    const Case cases[] = {
        {"a click on a check box", Click, true, 0},
        {"Esc on a check box", KeyPress, true, KeyEscape},
        {"the close box", Close, false, 0},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.what);
        nesting = Nesting{};
        seam::reset();
        Handle checkBox = nullptr;
        seam::expectDialog("FIREARMFEATURES", [&](seam::DialogDriver &driver) {
            checkBox = GetDlgItem(driver.dialog, IDC_FIREARM_TOP);
            driver.click(IDOK);   // opens the inner dialog, which the next action works
            driver.click(IDOK);
        });
        seam::expectDialog("ENDE", [&](seam::DialogDriver &driver) {
            pageQueues(row.type, row.onCheckBox ? checkBox : nesting.outer, row.a);
            seam::processEvents();
            nesting.checkWhileInner = SendMessage(checkBox, BM_GETCHECK, 0, 0);
            driver.click(IDCANCEL);
        });
        EXPECT_EQ(DialogBox("FIREARMFEATURES", nullptr, outerDialog), IDOK);
        EXPECT_TRUE(nesting.outerCommands.empty()) << nesting.outerCommands.size() << " commands, the first "
                                                   << (nesting.outerCommands.empty() ? 0 : nesting.outerCommands[0]);
        EXPECT_EQ(nesting.checkWhileInner, 0);
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
        EXPECT_EQ(seam::pendingActions(), 0);
    }
}
