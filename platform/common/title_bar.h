// What a dialog's title bar offers, by its template's style as the Windows dialog manager reads it: the
// rule every backend follows with its own window system. Plain C++: no Qt, no <windows.h>.
#pragma once

#include <cstdint>

namespace platform::common {

struct TitleBar {
    bool caption = false;    // a title bar at all (WS_CAPTION, which a CAPTION statement implies)
    bool close = false;      // the close box and the window menu (WS_SYSMENU)
    bool minimise = false;   // WS_MINIMIZEBOX
    bool maximise = false;   // WS_MAXIMIZEBOX
};

// The title bar of a dialog of this style; hasCaptionText when its template names a caption. Without a
// title bar there are no boxes either; DS_MODALFRAME draws the frame and adds none.
TitleBar dialogTitleBar(std::uint32_t style, bool hasCaptionText);

} // namespace platform::common
