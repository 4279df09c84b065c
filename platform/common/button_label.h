// The text size of one push button's label, and whether the button shows its picture beside it: every
// label is drawn at the dialog's font where its own button has the room, and only a label that does not
// fit its button at that font steps down, for that button alone.
// Plain C++: no Qt, no <windows.h>.
#pragma once

#include "platform/common/button_font.h"

#include <functional>
#include <string_view>

namespace platform::common {

// Whether a push button with this id shows a picture beside its label: a check mark for OK and Ja, a
// cross for Abbrechen and Nein, a question mark for Hilfe.
bool hasStandardPicture(int id);

// The room a picture takes beside a label drawn at textSize pixels: the picture (nine tenths of the size
// wide) and the gap after it (three tenths), rounded up.
int buttonPictureRoom(int textSize);

// The largest text size from fontSize down to minimumButtonTextSize at which the face's label, measured
// by labelWidth(size, label) without its access keys, leaves spare pixels free on each side of the face;
// minimumButtonTextSize when none does, fontSize when it is already below that.
int buttonLabelSize(int fontSize, const ButtonFace &face, int spare,
                    const std::function<int(int size, std::string_view label)> &labelWidth);

struct ButtonLabel {
    int size = 0;
    bool picture = false;
};

// The label at buttonLabelSize, and the button's picture beside it where the face has the room for both
// at that size (the text's size comes first: a picture never makes a label smaller).
ButtonLabel buttonLabel(int fontSize, const ButtonFace &face, int spare, bool picture,
                        const std::function<int(int size, std::string_view label)> &labelWidth);

} // namespace platform::common
