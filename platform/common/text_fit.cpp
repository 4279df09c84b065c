// The text size at which every text of a dialog stands whole in its box (see text_fit.h).
#include "platform/common/text_fit.h"

#include "platform/common/text_lines.h"

#include <string>

namespace platform::common {

namespace {

bool fits(const Control &control, ControlKind kind, BaseUnits base, int size, const TextMeasure &measure)
{
    const std::string text = withoutAccessKeys(control.text);
    if (text.empty())
        return true;
    const PixelRect box = dialogUnitsToPixels(control.x, control.y, control.width, control.height, base);
    auto width = [&](std::string_view line) { return measure.width(size, line); };
    // These stay on one line, with no height check: a mark room of 16 and a text of 50 need a box
    // at least 66 wide.
    if (kind == ControlKind::CheckBox || kind == ControlKind::ThreeStateCheckBox || kind == ControlKind::RadioButton)
        return measure.markRoom(size) + width(text) <= box.width;
    // The other kinds count as fitting, so they never bring the dialog's size down.
    if (kind != ControlKind::Static)
        return true;
    const std::string lines = breakIntoLines(text, box.width, width);
    int count = 0;
    // The <= counts the empty line after a final line end: for "a\n", size 2, lines start at 0 and
    // 2.
    for (std::size_t start = 0; start <= lines.size(); ++count) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        // A word too wide for the box can come back whole on its own line, so each width is
        // checked again.
        if (width(std::string_view(lines).substr(start, end - start)) > box.width)
            return false;
        start = end + 1;
    }
    return count * measure.lineHeight(size) <= box.height;
}

} // namespace

bool textsFit(const std::vector<Control> &controls, BaseUnits base, int size, const TextMeasure &measure)
{
    for (const Control &control : controls)
        if (!fits(control, controlKind(control.className, control.style), base, size, measure))
            return false;
    return true;
}

int wholeTextSize(const std::vector<Control> &controls, BaseUnits base, int fontSize, int smallest,
                  const TextMeasure &measure)
{
    // From 12 down to 9, the sizes 12, 11 and 10 are measured; 9 is returned unmeasured.
    for (int size = fontSize; size > smallest; --size)
        if (textsFit(controls, base, size, measure))
            return size;
    return smallest;
}

} // namespace platform::common
