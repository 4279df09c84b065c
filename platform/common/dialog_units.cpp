// Dialog units into pixels (see dialog_units.h).
#include "platform/common/dialog_units.h"

#include <climits>

namespace platform::common {

// Turns template rectangles into pixels, rounding each coordinate by itself: at a base x of 7, an
// x of 5 gives 35 / 4 = 8.75, so 9. Rounding works on magnitudes and restores the sign last, so -5
// gives -9.
int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const long long product = static_cast<long long>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = product < 0 ? -product : product;
    const long long divisor = c < 0 ? -static_cast<long long>(c) : c;
    const long long quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > INT_MAX)
        return -1;
    return static_cast<int>(negative ? -quotient : quotient);
}

PixelRect dialogUnitsToPixels(int x, int y, int width, int height, BaseUnits base)
{
    return PixelRect{mulDiv(x, base.x, 4), mulDiv(y, base.y, 8), mulDiv(width, base.x, 4), mulDiv(height, base.y, 8)};
}

} // namespace platform::common
