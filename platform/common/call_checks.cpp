// The first steps of SendMessage, GetWindowText, MessageBox and RegisterClass's menu check that every
// backend takes alike (see call_checks.h).
#include "platform/common/call_checks.h"

namespace platform::common {

// Settles the part of four calls that needs no backend. In the two functions that return an
// optional, a value is the final answer, 0 included, so callers test the optional itself and not
// the number in it.
std::optional<LResult> sendMessageFirst(Handle window, unsigned message, WParam wParam, LParam lParam,
                                        const SendMessageHook &hook)
{
    if (!window)
        return 0;
    // Calling an empty std::function throws, hence the test of hook first; result stays 0 when a
    // hook takes the message without setting it.
    if (LResult result = 0; hook && hook(window, message, wParam, lParam, &result))
        return result;
    return std::nullopt;
}

std::optional<int> windowTextFirst(Handle window, char *buffer, int room)
{
    if (!buffer || room < 1)
        return 0;
    // Terminated before the window is checked, so a caller who ignores the 0 still reads an empty
    // text.
    buffer[0] = '\0';
    if (!window)
        return 0;
    return std::nullopt;
}

MessageBoxTexts messageBoxTexts(const char *text, const char *caption)
{
    return MessageBoxTexts{text ? text : "", caption ? caption : ""};
}

bool messageBoxAnswered(const MessageBoxTexts &texts, unsigned type, const MessageBoxHook &hook)
{
    return hook && hook(texts.text, texts.caption, type);
}

bool menuCarried(const std::string &menuName, const std::function<bool(const std::string &name)> &carried,
                 std::string *reason)
{
    // An empty name is settled before carried is called.
    if (menuName.empty() || carried(menuName))
        return true;
    if (reason)
        *reason = "the program has no menu \"" + menuName + "\"";
    return false;
}

} // namespace platform::common
