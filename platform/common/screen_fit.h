// Keeping a window on the screen, as the classic dialog manager keeps a dialog there: the one rule both
// backends place their windows by. No system's headers in here.
#pragma once

namespace platform {

// A rectangle in the screen's coordinates.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect &) const = default;
};

// The window's rectangle moved into the available area (the screen less its task bars and panels), and
// shrunk only where it is larger than the area. A rectangle inside the area stays as it is; one larger
// than the area fills it from its top-left corner, so that the caption and the menu stay reachable.
ScreenRect fitIntoArea(ScreenRect window, ScreenRect area);

} // namespace platform
