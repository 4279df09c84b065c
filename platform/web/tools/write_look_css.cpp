// Run by the browser edition's build on the build machine: writes the page's style sheet, the look of
// platform/common/look.h as CSS custom properties (its colours, and its marks and pictures as small SVG
// images in those colours) in front of platform/web/style.css, whose rules draw from them, so that a
// change of the look changes the page.
//   write_look_css <style.css> <output.css>
#include "platform/common/look.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace look = platform::common::look;

std::string hex(look::Colour c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(c.rgb()));
    return text;
}

// A colour inside an SVG written into a CSS url(): '#' must be escaped there.
std::string svgColour(look::Colour c) { return "%23" + hex(c).substr(1); }

std::string points(const std::vector<look::Point> &path)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < path.size(); ++i)
        out << (i ? " " : "") << path[i].x << ',' << path[i].y;
    return out.str();
}

std::string svg(int side, const std::string &body)
{
    return "url(\"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 " + std::to_string(side) +
           " " + std::to_string(side) + "'>" + body + "</svg>\")";
}

// The marks are drawn on a square of this many units; the page scales them to the mark's side.
constexpr int side = 130;

std::string checkMark(look::Colour colour)
{
    return svg(side, "<polyline points='" + points(look::checkMarkPath({0, 0, side, side})) +
                         "' fill='none' stroke='" + svgColour(colour) + "' stroke-width='" +
                         std::to_string(side / 7) + "' stroke-linecap='square'/>");
}

// The radio button's diamond, recessed as the check box's square is: the inside white, the upper-left
// edges shaded with a dark line inside them, the lower-right ones lit (each line twelve units wide, about
// a pixel at the classic side of 13).
std::string radioMark(bool chosen)
{
    const look::Box outer{6, 6, side - 12, side - 12};
    const look::Box inner{18, 18, side - 36, side - 36};
    const std::vector<look::Point> d = look::radioDiamond(outer);
    const std::vector<look::Point> e = look::radioDiamond(inner);
    auto edge = [](look::Point a, look::Point b, look::Colour c) {
        std::ostringstream out;
        out << "<line x1='" << a.x << "' y1='" << a.y << "' x2='" << b.x << "' y2='" << b.y << "' stroke='"
            << svgColour(c) << "' stroke-width='12' stroke-linecap='round'/>";
        return out.str();
    };
    std::string body = "<polygon points='" + points(d) + "' fill='" + svgColour(look::fieldFace) + "'/>" +
                       edge(d[1], d[2], look::highlight) + edge(d[2], d[3], look::highlight) +
                       edge(d[3], d[0], look::shadow) + edge(d[0], d[1], look::shadow) +
                       edge(e[3], e[0], look::outline) + edge(e[0], e[1], look::outline);
    if (chosen)
        body += "<polygon points='" + points(look::radioDot(outer)) + "' fill='" + svgColour(look::text) + "'/>";
    return svg(side, body);
}

// The standard buttons' pictures, our own shapes on a square of 100 units.
std::string okPicture()
{
    return svg(100, "<polyline points='12,52 40,80 90,18' fill='none' stroke='" + svgColour(look::okPicture) +
                        "' stroke-width='18'/>");
}

std::string cancelPicture()
{
    return svg(100, "<path d='M14,14 L86,86 M86,14 L14,86' stroke='" + svgColour(look::cancelPicture) +
                        "' stroke-width='18'/>");
}

std::string helpPicture()
{
    return svg(100, "<path d='M28,34 A22,22 0 1 1 58,55 Q50,60 50,70 L50,74' fill='none' stroke='" +
                        svgColour(look::helpPicture) + "' stroke-width='16'/><rect x='42' y='82' width='16' "
                        "height='16' fill='" + svgColour(look::helpPicture) + "'/>");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: write_look_css <style.css> <output.css>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "write_look_css: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string rules{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::ofstream out(argv[2], std::ios::binary);
    out << "/* The look of the dialogs, written by the build from platform/common/look.h "
           "(tools/write_look_css.cpp). */\n"
           ":root {\n"
        << "  --vh-face: " << hex(look::face) << ";\n"
        << "  --vh-highlight: " << hex(look::highlight) << ";\n"
        << "  --vh-shadow: " << hex(look::shadow) << ";\n"
        << "  --vh-outline: " << hex(look::outline) << ";\n"
        << "  --vh-text: " << hex(look::text) << ";\n"
        << "  --vh-disabled-text: " << hex(look::disabledText) << ";\n"
        << "  --vh-field-face: " << hex(look::fieldFace) << ";\n"
        << "  --vh-check-mark: " << checkMark(look::text) << ";\n"
        << "  --vh-check-mark-third: " << checkMark(look::shadow) << ";\n"
        << "  --vh-radio: " << radioMark(false) << ";\n"
        << "  --vh-radio-chosen: " << radioMark(true) << ";\n"
        << "  --vh-ok-picture: " << okPicture() << ";\n"
        << "  --vh-cancel-picture: " << cancelPicture() << ";\n"
        << "  --vh-help-picture: " << helpPicture() << ";\n"
        << "}\n"
        << rules;
    out.close();
    if (!out) {
        std::cerr << "write_look_css: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
