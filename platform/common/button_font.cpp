// The push buttons' one text size (see button_font.h).
#include "platform/common/button_font.h"

#include "platform/common/control_rules.h"
#include "platform/common/dialog_units.h"

namespace platform::common {

// Finds one text size that a whole set of button faces can share. pushButtonLabelSize puts the
// standard faces ahead of the dialog's own, and pushButtonTextSize then steps down pixel by pixel
// until the tightest label fits.
std::vector<ButtonFace> standardButtonFaces(int standardWidth)
{
    return {{standardWidth, "OK"}, {standardWidth, "Abbrechen"}};
}

int pushButtonTextSize(int textSize, const std::vector<ButtonFace> &faces, int spare,
                       const std::function<int(int size, std::string_view label)> &labelWidth)
{
    std::vector<std::string> labels;
    for (const ButtonFace &face : faces)
        labels.push_back(withoutAccessKeys(face.label));
    auto fits = [&](int size) {
        for (std::size_t i = 0; i < faces.size(); ++i)
            if (labelWidth(size, labels[i]) + 2 * spare > faces[i].width)
                return false;
        return true;
    };
    int size = textSize;
    // The floor is tested before the fit, so a textSize of 9 or less comes back unchanged, without
    // measuring.
    while (size > minimumButtonTextSize && !fits(size))
        --size;
    return size;
}

int pushButtonLabelSize(int fontSize, int baseX, int bevel, std::vector<ButtonFace> faces,
                        const std::function<int(int size, std::string_view label)> &labelWidth)
{
    std::vector<ButtonFace> all = standardButtonFaces(mulDiv(standardButtonWidth, baseX, 4));
    all.insert(all.end(), faces.begin(), faces.end());
    // The dialog unit is rounded up: baseX 6 makes it 1.5 pixels, and (6 + 3) / 4 leaves 2.
    return pushButtonTextSize(fontSize, all, bevel + (baseX + 3) / 4, labelWidth);
}

} // namespace platform::common
