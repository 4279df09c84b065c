// What the layer's calls check and do first, alike on every backend, before the backend's own part:
// SendMessage's and MessageBox's offer to the test seam's hooks, GetWindowText's buffer rules and
// RegisterClass's refusal of a menu the program does not carry. Plain C++: no Qt, no <windows.h>.
#pragma once

#include "platform/platform.h"

#include <functional>
#include <optional>
#include <string>

namespace platform::common {

// The test seam's hooks as these calls offer them the call; an empty one takes nothing.
using SendMessageHook = std::function<bool(Handle window, unsigned message, WParam wParam, LParam lParam, LResult *result)>;
using MessageBoxHook = std::function<bool(const std::string &text, const std::string &caption, unsigned type)>;

// SendMessage's first steps: a message to no window answers 0 and reaches no hook; one the hook takes
// answers what the hook set. nullopt: the backend delivers the message.
std::optional<LResult> sendMessageFirst(Handle window, unsigned message, WParam wParam, LParam lParam,
                                        const SendMessageHook &hook);

// GetWindowText's first steps: with no buffer, or room below 1, nothing is written and 0 is answered;
// else the buffer starts empty, and for no window stays so (0). nullopt: the backend copies the
// window's text (copyWindowText).
std::optional<int> windowTextFirst(Handle window, char *buffer, int room);

// MessageBox's texts, a null pointer as an empty text.
struct MessageBoxTexts {
    std::string text;
    std::string caption;
};
MessageBoxTexts messageBoxTexts(const char *text, const char *caption);
// Whether the hook answered the box in place of showing it (MessageBox then answers IDOK).
bool messageBoxAnswered(const MessageBoxTexts &texts, unsigned type, const MessageBoxHook &hook);

// RegisterClass's check of the menu a class names: true for none or one the program carries (carried
// answers that); else false, with the reason in *reason when reason is not null.
bool menuCarried(const std::string &menuName, const std::function<bool(const std::string &name)> &carried,
                 std::string *reason);

} // namespace platform::common
