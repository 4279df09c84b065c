// Dialog units and pixels: a template's coordinates become pixels by the dialog font's base units, as the
// classic dialog manager computes them (x by a quarter of the average character width, y by an eighth of
// the line height). Plain C++: no Qt, no <windows.h>.
#pragma once

namespace platform::common {

// a * b / c in 64 bits, rounded to the nearest integer with halves away from zero, as the classic MulDiv
// rounds; -1 when c is 0 or the result does not fit an int.
int mulDiv(int a, int b, int c);

// A dialog font's base units in pixels: the average character width and the line height.
struct BaseUnits {
    int x = 0, y = 0;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A rectangle in dialog units, in pixels at these base units.
PixelRect dialogUnitsToPixels(int x, int y, int width, int height, BaseUnits base);

} // namespace platform::common
