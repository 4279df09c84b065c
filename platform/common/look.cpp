// The strokes of the control library's style: what look.h describes, as rectangles and paths in pixels.
#include "platform/common/look.h"

#include <algorithm>

namespace platform::common::look {

std::vector<Stroke> frameStrokes(Box a)
{
    if (a.width < 2 || a.height < 2)
        return {};
    // The shadow's rectangle one pixel short of the area on the right and at the bottom, the highlight's
    // one pixel in from the top and left: a groove whose four sides each show both colours.
    const int w = a.width - 1;
    const int h = a.height - 1;
    return {
        {{a.x, a.y, w, 1}, shadow},                 // top, dark
        {{a.x, a.y, 1, h}, shadow},                 // left, dark
        {{a.x + w - 1, a.y, 1, h}, shadow},         // right, dark
        {{a.x, a.y + h - 1, w, 1}, shadow},         // bottom, dark
        {{a.x + 1, a.y + 1, w - 1, 1}, highlight},  // top, light
        {{a.x + 1, a.y + 1, 1, h - 1}, highlight},  // left, light
        {{a.x + w, a.y, 1, h + 1}, highlight},      // right, light
        {{a.x, a.y + h, w + 1, 1}, highlight},      // bottom, light
    };
}

std::vector<Stroke> lineStrokes(Box a, bool vertical)
{
    if (vertical)
        return {{{a.x, a.y, 1, a.height}, shadow}, {{a.x + 1, a.y, 1, a.height}, highlight}};
    return {{{a.x, a.y, a.width, 1}, shadow}, {{a.x, a.y + 1, a.width, 1}, highlight}};
}

namespace {

Box inset(Box a, int by)
{
    return {a.x + by, a.y + by, std::max(0, a.width - 2 * by), std::max(0, a.height - 2 * by)};
}

// A bevel of width pixels inside a: lit top-left, shaded bottom-right (or the other way round).
void bevel(std::vector<Stroke> &out, Box a, int width, Colour topLeft, Colour bottomRight)
{
    for (int i = 0; i < width; ++i) {
        const Box r = inset(a, i);
        if (r.width < 2 || r.height < 2)
            return;
        out.push_back({{r.x, r.y, r.width - 1, 1}, topLeft});
        out.push_back({{r.x, r.y, 1, r.height - 1}, topLeft});
        out.push_back({{r.x + r.width - 1, r.y, 1, r.height}, bottomRight});
        out.push_back({{r.x, r.y + r.height - 1, r.width, 1}, bottomRight});
    }
}

void border(std::vector<Stroke> &out, Box r, Colour colour)
{
    if (r.width < 1 || r.height < 1)
        return;
    out.push_back({{r.x, r.y, r.width, 1}, colour});
    out.push_back({{r.x, r.y + r.height - 1, r.width, 1}, colour});
    out.push_back({{r.x, r.y, 1, r.height}, colour});
    out.push_back({{r.x + r.width - 1, r.y, 1, r.height}, colour});
}

} // namespace

std::vector<Stroke> buttonStrokes(Box a, bool isDefault, bool pressed)
{
    std::vector<Stroke> out;
    out.push_back({a, face});
    border(out, a, outline);
    Box inner = inset(a, 1);
    if (isDefault) {
        border(out, inner, outline);
        inner = inset(inner, 1);
    }
    if (pressed)
        bevel(out, inner, 1, shadow, face);
    else
        bevel(out, inner, 2, highlight, shadow);
    return out;
}

Box buttonContentBox(Box a, bool isDefault, bool pressed)
{
    Box content = inset(a, 1 + (isDefault ? 1 : 0) + 2);
    if (pressed) {
        content.x += 1;
        content.y += 1;
    }
    return content;
}

int markSide(int textHeight)
{
    // The classic marks are 13 pixels beside a text of 13 to 16; they grow with the text.
    return std::max(9, textHeight * 13 / 16);
}

std::vector<Stroke> checkBoxStrokes(Box b)
{
    std::vector<Stroke> out;
    out.push_back({b, fieldFace});
    bevel(out, b, 1, shadow, highlight);
    bevel(out, inset(b, 1), 1, outline, face);
    return out;
}

std::vector<Point> checkMarkPath(Box b)
{
    const double x = b.x, y = b.y, s = b.width;
    return {{x + s * 0.25, y + s * 0.50}, {x + s * 0.42, y + s * 0.70}, {x + s * 0.75, y + s * 0.28}};
}

std::vector<Point> radioDiamond(Box b)
{
    const double cx = b.x + b.width / 2.0, cy = b.y + b.height / 2.0, r = b.width / 2.0;
    return {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}};
}

std::vector<Point> radioDot(Box b)
{
    const double cx = b.x + b.width / 2.0, cy = b.y + b.height / 2.0, r = b.width / 4.0;
    return {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}};
}

ButtonPicture standardPicture(int id)
{
    switch (id) {
    case 1: case 6: return ButtonPicture::Check;    // OK, Ja
    case 2: case 7: return ButtonPicture::Cross;    // Abbrechen, Nein
    case 9: return ButtonPicture::Question;         // Hilfe
    default: return ButtonPicture::None;
    }
}

Colour pictureColour(ButtonPicture picture)
{
    switch (picture) {
    case ButtonPicture::Check: return okPicture;
    case ButtonPicture::Cross: return cancelPicture;
    case ButtonPicture::Question: return helpPicture;
    case ButtonPicture::None: break;
    }
    return text;
}

std::vector<std::vector<Point>> picturePaths(ButtonPicture picture, Box b)
{
    const double x = b.x, y = b.y, s = b.width;
    auto at = [&](double px, double py) { return Point{x + s * px, y + s * py}; };
    switch (picture) {
    case ButtonPicture::Check:
        return {{at(0.12, 0.55), at(0.40, 0.82), at(0.88, 0.18)}};
    case ButtonPicture::Cross:
        return {{at(0.18, 0.18), at(0.82, 0.82)}, {at(0.82, 0.18), at(0.18, 0.82)}};
    case ButtonPicture::Question:
        // The hook of the question mark, its stem, and the dot below.
        return {{at(0.25, 0.30), at(0.35, 0.12), at(0.55, 0.08), at(0.72, 0.18), at(0.72, 0.35), at(0.50, 0.50),
                 at(0.50, 0.66)},
                {at(0.50, 0.86), at(0.50, 0.90)}};
    case ButtonPicture::None: break;
    }
    return {};
}

double pictureStroke(Box b) { return std::max(1.5, b.width / 6.0); }

Box focusBox(Box t) { return {t.x - 1, t.y - 1, t.width + 2, t.height + 2}; }

} // namespace platform::common::look
