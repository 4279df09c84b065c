// Every text of a dialog whole in its box: the text size at which a dialog laid out in given base units
// draws its texts so that none is cut, stepping down for the dialog as a whole where the boxes (made
// smaller with the dialog, in whole pixels) are too small for the texts at its font. Push buttons size
// their labels each by its own room (button_label.h). Plain C++: no Qt, no <windows.h>.
#pragma once

#include "platform/common/control_rules.h"
#include "platform/common/dialog_units.h"

#include <functional>
#include <string_view>
#include <vector>

namespace platform::common {

// How a backend draws texts at a size in pixels: a line's width, a static text's line height, and the
// room a check box's or radio button's mark takes left of its text.
struct TextMeasure {
    std::function<int(int size, std::string_view line)> width;
    std::function<int(int size)> lineHeight;
    std::function<int(int size)> markRoom;
};

// Whether every static text (broken into lines within its box's width), check box and radio button of
// controls, placed in the base units, shows its whole text inside its box when drawn at size.
bool textsFit(const std::vector<Control> &controls, BaseUnits base, int size, const TextMeasure &measure);

// The largest size from fontSize down to smallest at which the texts fit; smallest where none does.
int wholeTextSize(const std::vector<Control> &controls, BaseUnits base, int fontSize, int smallest,
                  const TextMeasure &measure);

} // namespace platform::common
