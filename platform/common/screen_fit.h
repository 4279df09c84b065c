// Keeping a window on the screen, as the classic dialog manager keeps a dialog there: the one rule every
// backend places its windows by. No system's headers in here.
#pragma once

#include <functional>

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

// A window's outer size, frame and caption bar included.
struct ScreenSize {
    int width = 0, height = 0;
};

// The font size a dialog is drawn in so that its whole frame fits into the area: `preferred` when the
// dialog fits at it, otherwise the largest smaller size down to `smallest` at which it fits (its dialog
// units shrink with the font, so the whole dialog, its buttons included, shrinks with it), and `smallest`
// when even that does not fit. frameAt(size) answers the dialog's outer size at a font size.
int fittingFontSize(int preferred, int smallest, ScreenRect area, const std::function<ScreenSize(int size)> &frameAt);

} // namespace platform
