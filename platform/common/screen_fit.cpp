// fitIntoArea (screen_fit.h): each axis on its own, first the length shrunk to the area, then the start
// moved so that the whole window lies inside.
#include "platform/common/screen_fit.h"

#include <algorithm>

namespace platform {

namespace {

// One axis: the length shrunk to the room, then the start moved so that the end lies inside.
void fitAxis(int &start, int &length, int areaStart, int areaLength)
{
    if (areaLength <= 0)
        return;
    length = std::min(length, areaLength);
    start = std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

ScreenRect fitIntoArea(ScreenRect window, ScreenRect area)
{
    fitAxis(window.x, window.width, area.x, area.width);
    fitAxis(window.y, window.height, area.y, area.height);
    return window;
}

int fittingFontSize(int preferred, int smallest, ScreenRect area, const std::function<ScreenSize(int size)> &frameAt)
{
    if (area.width <= 0 || area.height <= 0)
        return preferred;
    for (int size = preferred; size > smallest; --size) {
        const ScreenSize frame = frameAt(size);
        if (frame.width <= area.width && frame.height <= area.height)
            return size;
    }
    return std::min(preferred, smallest);
}

} // namespace platform
