// The class registry and the posted-message queue that the backends without the classic ones keep
// (platform/common/window_classes.h): what RegisterClass refuses, which class CreateWindow finds, and the
// order GetMessage takes the posted messages in.
#include "platform/common/window_classes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::common::ClassRegistry;
using platform::common::MessageQueue;

// Stands in as a non-null procedure pointer for the class rows; no message is dispatched to it
// here, so its return value is never looked at.
LResult procedureA(Handle, unsigned, WParam, LParam) { return 1; }

TEST(WindowClasses, TheRegistryRefusesWhatCannotMakeAWindowAndFindsOnlyWhatItHolds)
{
    struct Case {
        const char *name;
        WndClass windowClass;
        bool added;
        const char *reason;   // a part of it
    };
    // The refused rows each break one thing the test looks for: NOMENU is unknown to the menu
    // check, the third row has an empty class name, the fourth a null procedure. One registry
    // serves all four rows in turn.
    const Case cases[] = {
        {"a named class with a procedure and a carried menu", {0, procedureA, "Haupt", "MENU"}, true, ""},
        {"a menu the program does not carry", {0, procedureA, "Fremd", "NOMENU"}, false, "NOMENU"},
        {"no name", {0, procedureA, "", ""}, false, "name"},
        {"no window procedure", {0, nullptr, "Leer", ""}, false, "procedure"},
    };
    ClassRegistry registry;
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::string reason;
        // The caller supplies the menu check as a function, so the test decides which menus the
        // program carries and needs no compiled resources.
        EXPECT_EQ(registry.add(row.windowClass, [](const std::string &menu) { return menu == "MENU"; }, &reason),
                  row.added);
        // Finding an empty string succeeds at position 0, so the accepted row passes here whatever
        // the reason holds; a refused row must name its cause.
        EXPECT_NE(reason.find(row.reason), std::string::npos) << reason;
        // A refused class must leave no entry behind, so the lookup has to agree with what add
        // returned.
        const WndClass *found = registry.find(row.windowClass.className.c_str());
        EXPECT_EQ(found != nullptr, row.added);
    }
    EXPECT_EQ(registry.find("Unbekannt"), nullptr);
    EXPECT_EQ(registry.find(nullptr), nullptr);
}

TEST(WindowClasses, PostedMessagesAreTakenInTheOrderPostedWithTheQuitMessageInLine)
{
    MessageQueue queue;
    EXPECT_FALSE(queue.take());
    const std::vector<Msg> posted = {{nullptr, WM_COMMAND, 101, 0}, {nullptr, WM_QUIT, 3, 0},
                                     {nullptr, WM_COMMAND, 102, 7}, {nullptr, WM_CLOSE, 0, 0}};
    queue.post(posted[0]);
    queue.post(posted[1]);
    std::vector<Msg> taken;
    taken.push_back(*queue.take());   // taking and posting interleaved keep the order too
    queue.post(posted[2]);
    queue.post(posted[3]);
    // WM_QUIT is an ordinary entry at this level: the loop runs past it and ends only when take
    // gives an empty optional.
    while (const std::optional<Msg> next = queue.take())
        taken.push_back(*next);
    EXPECT_TRUE(queue.empty());
    ASSERT_EQ(taken.size(), posted.size());
    for (std::size_t i = 0; i < posted.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken[i].message, posted[i].message);
        EXPECT_EQ(taken[i].wParam, posted[i].wParam);
        EXPECT_EQ(taken[i].lParam, posted[i].lParam);
    }
}

} // namespace
