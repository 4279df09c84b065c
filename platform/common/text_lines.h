// Breaking a message into lines that fit a width, so that no system's own wrapping decides where a
// message box's text ends. No system's headers in here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The text (UTF-8) with a line end put in place of the blank before each word that would run past
// width, as measure(line) measures a line. The words stay as they are; the text's own line ends stay.
// A word wider than width on its own (a long path) is broken after a backslash or slash where one
// lets it fit, and otherwise stands whole on a line of its own.
std::string breakIntoLines(std::string_view text, int width, const std::function<int(std::string_view line)> &measure);

} // namespace platform
