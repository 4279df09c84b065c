// The one text size in which every push button of the program, in its dialogs and in its message boxes,
// draws its label: the rule every backend that draws its own buttons applies, each measuring with its own
// fonts.
// Plain C++: no Qt, no <windows.h>.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::common {

// The width, in dialog units, that the templates give their OK and "Abbrechen" buttons.
inline constexpr int standardButtonWidth = 32;
// The smallest text size a push-button label is drawn in, in pixels: smaller is no longer read easily.
inline constexpr int minimumButtonTextSize = 9;

// A push button's face: its width in pixels and its label (access keys are left out when measured).
struct ButtonFace {
    int width = 0;
    std::string label;
};

// The faces every push button's text size has to hold: "OK" and "Abbrechen" on a button of the
// standard width, which is standardWidth pixels wide.
std::vector<ButtonFace> standardButtonFaces(int standardWidth);

// The largest text size from textSize down to minimumButtonTextSize at which every face's label, measured
// by labelWidth(size, label) at that size, leaves at least spare pixels free on each side of the face;
// minimumButtonTextSize when none does, textSize when it is already below that.
int pushButtonTextSize(int textSize, const std::vector<ButtonFace> &faces, int spare,
                       const std::function<int(int size, std::string_view label)> &labelWidth);

// The push buttons' text size in a dialog drawn at fontSize with the horizontal base unit baseX: the rule
// above over the standard faces and the dialog's own (faces), leaving the button's bevel (bevel pixels)
// and one horizontal dialog unit free on each side of a label.
int pushButtonLabelSize(int fontSize, int baseX, int bevel, std::vector<ButtonFace> faces,
                        const std::function<int(int size, std::string_view label)> &labelWidth);

} // namespace platform::common
