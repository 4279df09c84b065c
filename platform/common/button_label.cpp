// One push button's label size and picture (see button_label.h).
#include "platform/common/button_label.h"

#include "platform/common/control_rules.h"

#include <string>

namespace platform::common {

namespace {

// Sizes one button's label on its own and then decides whether a picture fits too. buttonLabel
// takes the size from buttonLabelSize first and tests the picture's room at that size, so the
// picture can only be dropped, never shrink the text.
constexpr int idOk = 1, idCancel = 2, idYes = 6, idNo = 7, idHelp = 9;

} // namespace

bool hasStandardPicture(int id) { return id == idOk || id == idCancel || id == idYes || id == idNo || id == idHelp; }

// Each part is rounded up separately: at 12 pixels the picture takes 11 and the gap 4, 15 in all.
int buttonPictureRoom(int textSize) { return (textSize * 9 + 9) / 10 + (textSize * 3 + 9) / 10; }

int buttonLabelSize(int fontSize, const ButtonFace &face, int spare,
                    const std::function<int(int size, std::string_view label)> &labelWidth)
{
    if (fontSize <= minimumButtonTextSize)
        return fontSize;
    const std::string label = withoutAccessKeys(face.label);
    for (int size = fontSize; size > minimumButtonTextSize; --size)
        if (labelWidth(size, label) + 2 * spare <= face.width)
            return size;
    return minimumButtonTextSize;
}

ButtonLabel buttonLabel(int fontSize, const ButtonFace &face, int spare, bool picture,
                        const std::function<int(int size, std::string_view label)> &labelWidth)
{
    const int size = buttonLabelSize(fontSize, face, spare, labelWidth);
    // A size below the minimum arises only from a dialog font already that small; such a button
    // gets no picture.
    const bool room = picture && size >= minimumButtonTextSize &&
                      labelWidth(size, withoutAccessKeys(face.label)) + buttonPictureRoom(size) + 2 * spare <= face.width;
    return {size, room};
}

} // namespace platform::common
