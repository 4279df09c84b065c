// The class registry and the posted-message queue (see window_classes.h).
#include "platform/common/window_classes.h"

#include "platform/common/call_checks.h"

namespace platform::common {

bool ClassRegistry::add(const WndClass &windowClass,
                        const std::function<bool(const std::string &menuName)> &menuCarried, std::string *reason)
{
    // The qualifier is needed because the parameter of the same name hides the function.
    if (!common::menuCarried(windowClass.menuName, menuCarried, reason))
        return false;
    if (windowClass.className.empty() || !windowClass.windowProc) {
        if (reason)
            *reason = "a window class needs a name and a window procedure";
        return false;
    }
    // Replacing a class assigns into its existing map entry, so a pointer find gave out earlier
    // stays valid and shows the new contents.
    classes_[windowClass.className] = windowClass;
    return true;
}

const WndClass *ClassRegistry::find(const char *className) const
{
    if (!className)
        return nullptr;
    // The map's std::less<> compares a string_view with its keys directly, without building a
    // std::string.
    const auto found = classes_.find(std::string_view(className));
    return found == classes_.end() ? nullptr : &found->second;
}

void MessageQueue::post(const Msg &message) { messages_.push_back(message); }

std::optional<Msg> MessageQueue::take()
{
    if (messages_.empty())
        return std::nullopt;
    // Copied out first, since pop_front destroys the element that front refers to.
    const Msg message = messages_.front();
    messages_.pop_front();
    return message;
}

} // namespace platform::common
