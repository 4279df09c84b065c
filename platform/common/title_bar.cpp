// A dialog's title bar by its style (see title_bar.h).
#include "platform/common/title_bar.h"

#include "resources/win_styles.h"

namespace platform::common {

namespace {

// The two boxes share their bits with WS_GROUP and WS_TABSTOP, which mean them on a top-level window.
constexpr std::uint32_t minimiseBox = 0x00020000;
constexpr std::uint32_t maximiseBox = 0x00010000;

} // namespace

TitleBar dialogTitleBar(std::uint32_t style, bool hasCaptionText)
{
    TitleBar bar;
    bar.caption = (style & WS_CAPTION) == WS_CAPTION || hasCaptionText;
    if (!bar.caption)
        return bar;
    bar.close = style & WS_SYSMENU;
    bar.minimise = style & minimiseBox;
    bar.maximise = style & maximiseBox;
    return bar;
}

} // namespace platform::common
