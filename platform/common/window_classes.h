// The class registry and the posted-message queue of a backend whose window system has neither in the
// classic form (Qt's and the page's): RegisterClass's checks and the lookup by name for CreateWindow, and
// the queue PostMessage fills and GetMessage takes from. Each backend keeps one of each; plain C++: no
// Qt, no <windows.h>.
#pragma once

#include "platform/platform.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform::common {

class ClassRegistry {
public:
    // Registers windowClass, in place of one of the same name registered before. Fails (false, with the
    // reason in *reason when reason is not null, and nothing registered) for a menu the program does not
    // carry (menuCarried answers that for a name), and for a class without a name or a window procedure.
    bool add(const WndClass &windowClass, const std::function<bool(const std::string &menuName)> &menuCarried,
             std::string *reason);
    // The class registered by that name; nullptr for nullptr and for a name never registered.
    const WndClass *find(const char *className) const;

private:
    std::map<std::string, WndClass, std::less<>> classes_;
};

class MessageQueue {
public:
    // Queues a message behind every one posted before it; the quit message is queued like any other.
    void post(const Msg &message);
    // The oldest message, taken out of the queue; nullopt when none waits.
    std::optional<Msg> take();
    bool empty() const { return messages_.empty(); }

private:
    std::deque<Msg> messages_;
};

} // namespace platform::common
