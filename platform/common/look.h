// The look of the dialogs, described once: the colours and the strokes of the control library's style
// (a grey face, chiselled frames and lines, raised push buttons, diamond radio marks, check marks), as
// plain data that each backend draws with its own painter. Plain C++: no Qt, no <windows.h>, no page.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::common::look {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    constexpr std::uint32_t rgb() const { return (std::uint32_t(red) << 16) | (std::uint32_t(green) << 8) | blue; }
    friend constexpr bool operator==(Colour, Colour) = default;
};

// The dialog's face and everything drawn on it. Light comes from the top left.
inline constexpr Colour face{0xC0, 0xC0, 0xC0};          // the dialog's background and the buttons' faces
inline constexpr Colour highlight{0xFF, 0xFF, 0xFF};     // the lit edge of a bevel or groove
inline constexpr Colour shadow{0x80, 0x80, 0x80};        // the shaded edge of a bevel or groove
inline constexpr Colour outline{0x00, 0x00, 0x00};       // a button's outline, the default button's border
inline constexpr Colour text{0x00, 0x00, 0x00};          // static texts, labels, the marks
inline constexpr Colour disabledText{0x80, 0x80, 0x80};  // a disabled text, embossed by highlight 1 px down-right
inline constexpr Colour fieldFace{0xFF, 0xFF, 0xFF};     // an edit's field, a check box's and radio's inside
inline constexpr Colour okPicture{0x00, 0x80, 0x00};     // the check mark of OK and Ja
inline constexpr Colour cancelPicture{0xC0, 0x00, 0x00}; // the cross of Abbrechen and Nein
inline constexpr Colour helpPicture{0x00, 0x00, 0x80};   // the question mark of Hilfe

// A rectangle in the backend's pixels: x, y of its top-left corner, its width and height.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(Box, Box) = default;
};

// One filled rectangle of a given colour; a drawing is a list of them, painted in order.
struct Stroke {
    Box box;
    Colour colour;
};

// A group frame: a recessed groove around area, one pixel of shadow and one of highlight beside it on
// each of the four sides, so that it reads as a closed rectangle on the face. Empty for an area smaller
// than 2 × 2.
std::vector<Stroke> frameStrokes(Box area);

// A horizontal or vertical line: the same groove, two pixels thick (shadow, then highlight below or to
// the right), along the top or the left edge of area.
std::vector<Stroke> lineStrokes(Box area, bool vertical);

// A push button filling area: the face, a one-pixel black outline, inside it a two-pixel bevel (white
// top-left, shadow bottom-right; swapped when pressed), and for the default button one more pixel of
// black border outside the bevel. The content (text, picture, focus mark) goes into contentBox().
std::vector<Stroke> buttonStrokes(Box area, bool isDefault, bool pressed);
Box buttonContentBox(Box area, bool isDefault, bool pressed);

// A check box's or radio button's mark of side pixels, the text's height, beside the text on its left.
int markSide(int textHeight);

// A check box's mark in box: a recessed square (shadow top-left, highlight bottom-right, a dark inner
// line), white inside.
std::vector<Stroke> checkBoxStrokes(Box box);
// The check mark inside a check box's square, as a polyline in the square's pixels (two strokes of a
// tick); drawn in text colour when checked, in shadow colour in the third state.
struct Point {
    double x = 0;
    double y = 0;
};
std::vector<Point> checkMarkPath(Box box);

// A radio button's mark in box: a recessed diamond (a square turned by 45 degrees), given by its four
// corners top, right, bottom, left; its upper-left edges drawn in shadow, its lower-right ones in
// highlight, the inside white. The chosen mark: a smaller dark diamond inside, half the size.
std::vector<Point> radioDiamond(Box box);
std::vector<Point> radioDot(Box box);

// The picture a standard push button shows beside or above its text, by the button's id (the classic
// IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7, IDHELP 9): a check mark for OK and Ja, a cross for Abbrechen and
// Nein, a question mark for Hilfe; None for every other button.
enum class ButtonPicture { None, Check, Cross, Question };
ButtonPicture standardPicture(int id);
Colour pictureColour(ButtonPicture picture);
// The picture inside a square box, as polylines drawn with a round pen of pictureStroke(box) pixels.
std::vector<std::vector<Point>> picturePaths(ButtonPicture picture, Box box);
double pictureStroke(Box box);

// The focus mark: a dotted rectangle (every other pixel, text colour) around the text of a button, check
// box or radio, one pixel outside the text's box.
Box focusBox(Box textBox);

} // namespace platform::common::look
