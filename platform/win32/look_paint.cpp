// The dialogs' controls drawn in the control library's style, from the one description in
// platform/common/look.h: the texts laid out by the program (so that no system's own wrapping clips a
// line), the check and radio marks, the raised push buttons with their pictures, the chiselled frames.
#include "platform/win32/win32_api.h"

#include "platform/common/look.h"
#include "platform/common/text_lines.h"
#include "resources/win_styles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <string>
#include <unordered_map>

namespace platform {

namespace look = common::look;

namespace {

COLORREF colourRef(look::Colour c) { return RGB(c.red, c.green, c.blue); }

void fill(HDC dc, const RECT &area, look::Colour colour)
{
    SetDCBrushColor(dc, colourRef(colour));
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void strokes(HDC dc, const std::vector<look::Stroke> &list)
{
    for (const look::Stroke &s : list)
        fill(dc, RECT{s.box.x, s.box.y, s.box.x + s.box.width, s.box.y + s.box.height}, s.colour);
}

look::Box boxOf(const RECT &r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }
RECT rectOf(look::Box b) { return RECT{b.x, b.y, b.x + b.width, b.y + b.height}; }

std::vector<POINT> pointsOf(const std::vector<look::Point> &path)
{
    std::vector<POINT> points;
    for (const look::Point &p : path)
        points.push_back(POINT{static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))});
    return points;
}

// A polyline of round-ended strokes in colour.
void line(HDC dc, const std::vector<POINT> &points, int width, look::Colour colour)
{
    LOGBRUSH brush{BS_SOLID, colourRef(colour), 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, static_cast<DWORD>(std::max(1, width)),
                            &brush, 0, nullptr);
    HGDIOBJ previous = SelectObject(dc, pen);
    Polyline(dc, points.data(), static_cast<int>(points.size()));
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void polygon(HDC dc, const std::vector<POINT> &points, look::Colour colour)
{
    SetDCBrushColor(dc, colourRef(colour));
    SetDCPenColor(dc, colourRef(colour));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(DC_BRUSH));
    HGDIOBJ pen = SelectObject(dc, GetStockObject(DC_PEN));
    Polygon(dc, points.data(), static_cast<int>(points.size()));
    SelectObject(dc, pen);
    SelectObject(dc, brush);
}

// Whether a button shows its focus mark now: it has the focus, as its own state (BM_GETSTATE) says
// without asking the system (a round trip to the window server under Wine), and the keyboard cues are
// not hidden.
bool focusShown(HWND control, UINT buttonState)
{
    const auto state = static_cast<UINT>(SendMessageW(control, WM_QUERYUISTATE, 0, 0));
    return (buttonState & BST_FOCUS) && !(state & UISF_HIDEFOCUS);
}

// A line of text as it is shown: without its access-key marks (unless prefixes), and the index of the
// character the access key underlines (-1 for none).
struct ShownLine {
    std::wstring text;
    int accessKey = -1;
};

ShownLine shownLine(const std::wstring &text, bool prefixes)
{
    ShownLine shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (prefixes && text[i] == L'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != L'&' && shown.accessKey < 0)
                shown.accessKey = static_cast<int>(shown.text.size());
        }
        shown.text += text[i];
    }
    return shown;
}

// Where each character of the line ends, measured from its start by the system's measure.
std::vector<int> characterEnds(HDC dc, const std::wstring &text)
{
    std::vector<int> ends(text.size(), 0);
    SIZE whole{};
    if (!text.empty())
        GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, ends.data(), &whole);
    return ends;
}

// The width a line takes as drawn: the system's measure, or where its ink ends when that lies further
// right. Under Wine a small Tahoma's drawn line runs a pixel or two past the measure (GetTextExtentPoint,
// DrawText's DT_CALCRECT) over a line, so that a right-aligned line fitted by the measure lost its last
// character to the box; the line is drawn once on a scratch bitmap to see where it ends.
int measureLineWidth(HDC dc, const ShownLine &line)
{
    const std::vector<int> ends = characterEnds(dc, line.text);
    if (ends.empty())
        return 0;
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int width = ends.back() + 2 * static_cast<int>(metrics.tmHeight), height = static_cast<int>(metrics.tmHeight);
    int inkEnd = 0;
    HDC scratch = CreateCompatibleDC(dc);
    void *bits = nullptr;
    HBITMAP bitmap = scratch ? topDownBitmap(scratch, width, height, &bits) : nullptr;
    if (bitmap && bits) {
        HGDIOBJ previousBitmap = SelectObject(scratch, bitmap);
        HGDIOBJ previousFont = SelectObject(scratch, GetCurrentObject(dc, OBJ_FONT));
        RECT all{0, 0, width, height};
        FillRect(scratch, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(scratch, TRANSPARENT);
        SetTextColor(scratch, RGB(0, 0, 0));
        SetTextAlign(scratch, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        ExtTextOutW(scratch, 0, 0, 0, nullptr, line.text.c_str(), static_cast<UINT>(line.text.size()), nullptr);
        GdiFlush();
        const auto *pixels = static_cast<const std::uint32_t *>(bits);
        for (int y = 0; y < height; ++y)
            for (int x = width - 1; x >= inkEnd; --x)
                if ((pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                    inkEnd = x + 1;
                    break;
                }
        SelectObject(scratch, previousFont);
        SelectObject(scratch, previousBitmap);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (scratch)
        DeleteDC(scratch);
    return std::max(ends.back(), inkEnd);
}

// The same, measured once for each text in each font (the dc's) for the program's life: every dialog
// and every opening shows the same texts, and a text's line breaking measures each line it tries. A
// program that shows ever new texts starts the store afresh once it holds many.
int lineWidth(HDC dc, const ShownLine &line)
{
    LOGFONTW font{};
    if (line.text.empty() || !GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font))
        return measureLineWidth(dc, line);
    // The key: the font's description (its numbers, then its face), then the text.
    constexpr std::size_t numbers = offsetof(LOGFONTW, lfFaceName) / sizeof(wchar_t);
    std::wstring key(numbers, L'\0');
    std::memcpy(key.data(), &font, numbers * sizeof(wchar_t));
    key.append(font.lfFaceName, wcsnlen(font.lfFaceName, LF_FACESIZE));
    key += L'\0';
    key += line.text;
    static std::unordered_map<std::wstring, int> measured;
    const auto found = measured.find(key);
    if (found != measured.end())
        return found->second;
    if (measured.size() >= 4096)
        measured.clear();
    const int width = measureLineWidth(dc, line);
    measured.emplace(std::move(key), width);
    return width;
}

// One line of text at (x, y), in the text colour, or embossed grey when disabled; the access key is
// underlined unless the keyboard cues are hidden.
void drawLine(HDC dc, const ShownLine &line, int x, int y, bool underline, bool enabled)
{
    if (line.text.empty())
        return;
    const std::vector<int> ends = characterEnds(dc, line.text);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    auto draw = [&](int atX, int atY, look::Colour colour) {
        SetTextColor(dc, colourRef(colour));
        ExtTextOutW(dc, atX, atY, 0, nullptr, line.text.c_str(), static_cast<UINT>(line.text.size()), nullptr);
        if (underline && line.accessKey >= 0) {
            const int from = line.accessKey ? ends[static_cast<std::size_t>(line.accessKey) - 1] : 0;
            const int to = ends[static_cast<std::size_t>(line.accessKey)];
            const int under = atY + static_cast<int>(metrics.tmAscent) + 1;
            fill(dc, RECT{atX + from, under, atX + to, under + 1}, colour);
        }
    };
    if (!enabled)
        draw(x + 1, y + 1, look::highlight);
    draw(x, y, enabled ? look::text : look::disabledText);
}

// Whether the control shows its access key underlined now (the keyboard cues are not hidden).
bool underlinesShown(HWND control)
{
    const auto state = static_cast<UINT>(SendMessageW(control, WM_QUERYUISTATE, 0, 0));
    return !(state & UISF_HIDEACCEL);
}

// The dotted focus rectangle, every other pixel in the text colour.
void focusMark(HDC dc, look::Box box)
{
    const COLORREF colour = colourRef(look::text);
    for (int x = box.x; x < box.x + box.width; ++x) {
        if ((x - box.x) % 2 == 0) {
            SetPixelV(dc, x, box.y, colour);
            SetPixelV(dc, x, box.y + box.height - 1, colour);
        }
    }
    for (int y = box.y; y < box.y + box.height; ++y) {
        if ((y - box.y) % 2 == 0) {
            SetPixelV(dc, box.x, y, colour);
            SetPixelV(dc, box.x + box.width - 1, y, colour);
        }
    }
}

// Selects the control's font into dc for the lifetime of the object.
struct ControlFont {
    HDC dc;
    HGDIOBJ previous;
    TEXTMETRICW metrics{};
    ControlFont(HDC d, HWND control) : dc(d)
    {
        auto *font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        previous = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
        GetTextMetricsW(dc, &metrics);
    }
    ~ControlFont() { SelectObject(dc, previous); }
    ControlFont(const ControlFont &) = delete;
    ControlFont &operator=(const ControlFont &) = delete;
};

void paintStatic(HWND control, HDC dc, const RECT &client)
{
    ControlFont font(dc, control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const LONG type = style & common::controlTypeMask;
    const UINT align = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    const bool prefixes = !(style & SS_NOPREFIX);
    const std::vector<std::wstring> lines = staticTextLines(control, dc);
    int y = client.top;
    for (const std::wstring &text : lines) {
        // Each line placed by its own measure (the system's right and centred alignment of a broken
        // line can run past the box by a character).
        const ShownLine line = shownLine(text, prefixes);
        const int width = lineWidth(dc, line);
        const int left = align == DT_RIGHT ? client.right - width : align == DT_CENTER ? (client.right - width) / 2 : 0;
        drawLine(dc, line, left, y, underlinesShown(control), IsWindowEnabled(control) != FALSE);
        y += font.metrics.tmHeight;
    }
}

void paintShade(HWND control, HDC dc, const RECT &client)
{
    const look::Box area = boxOf(client);
    switch (GetWindowLongW(control, GWL_STYLE) & common::controlTypeMask) {
    case SHADE_HLINE: strokes(dc, look::lineStrokes(area, false)); break;
    case SHADE_VLINE: strokes(dc, look::lineStrokes(area, true)); break;
    default: strokes(dc, look::frameStrokes(area)); break;
    }
}

void paintMarkAndText(HWND control, HDC dc, const RECT &client, bool radio)
{
    ControlFont font(dc, control);
    // Only the mark and the text's box are filled: a frame's edge beside them stays in view.
    (void)client;
    const MarkLayout layout = markLayout(control, dc);
    fill(dc, layout.focus, look::face);
    const auto state = static_cast<UINT>(SendMessageW(control, BM_GETSTATE, 0, 0));
    const bool enabled = IsWindowEnabled(control) != FALSE;
    const look::Box mark = boxOf(layout.mark);
    if (radio) {
        const std::vector<POINT> d = pointsOf(look::radioDiamond(mark));   // top, right, bottom, left
        polygon(dc, d, look::fieldFace);
        line(dc, {d[3], d[0], d[1]}, 1, look::shadow);
        line(dc, {d[1], d[2], d[3]}, 1, look::highlight);
        const look::Box inner{mark.x + 1, mark.y + 1, mark.width - 2, mark.height - 2};
        const std::vector<POINT> i = pointsOf(look::radioDiamond(inner));
        line(dc, {i[3], i[0], i[1]}, 1, look::outline);
        if (state & BST_CHECKED)
            polygon(dc, pointsOf(look::radioDot(mark)), enabled ? look::text : look::disabledText);
    } else {
        strokes(dc, look::checkBoxStrokes(mark));
        const UINT check = state & (BST_CHECKED | BST_INDETERMINATE);
        if (check)
            line(dc, pointsOf(look::checkMarkPath(mark)), std::max(2, mark.width / 6),
                 (check & BST_INDETERMINATE) || !enabled ? look::shadow : look::text);
    }
    drawLine(dc, shownLine(windowText(control), true), layout.text.left, layout.text.top, underlinesShown(control), enabled);
    if (focusShown(control, state))
        focusMark(dc, boxOf(layout.focus));
}

// The picture of a standard button (check mark, cross, question mark) in a square box.
void picture(HDC dc, int id, look::Box b)
{
    const double x = b.x, y = b.y, s = b.width;
    const int width = std::max(2, b.width / 6);
    auto at = [&](double fx, double fy) { return POINT{static_cast<LONG>(std::lround(x + s * fx)), static_cast<LONG>(std::lround(y + s * fy))}; };
    if (id == IDOK || id == IDYES) {
        line(dc, pointsOf(look::checkMarkPath(b)), width, look::okPicture);
    } else if (id == IDCANCEL || id == IDNO) {
        line(dc, {at(0.22, 0.22), at(0.78, 0.78)}, width, look::cancelPicture);
        line(dc, {at(0.78, 0.22), at(0.22, 0.78)}, width, look::cancelPicture);
    } else if (id == IDHELP) {
        line(dc, {at(0.30, 0.30), at(0.36, 0.16), at(0.50, 0.10), at(0.64, 0.16), at(0.70, 0.30), at(0.64, 0.42),
                  at(0.50, 0.52), at(0.50, 0.66)},
             width, look::helpPicture);
        const int dot = std::max(2, width);
        const POINT centre = at(0.50, 0.86);
        fill(dc, RECT{centre.x - dot / 2, centre.y - dot / 2, centre.x - dot / 2 + dot, centre.y - dot / 2 + dot}, look::helpPicture);
    }
}

bool hasPicture(int id) { return id == IDOK || id == IDYES || id == IDCANCEL || id == IDNO || id == IDHELP; }

void paintPushButton(HWND control, HDC dc, const RECT &client)
{
    ControlFont font(dc, control);
    const auto state = static_cast<UINT>(SendMessageW(control, BM_GETSTATE, 0, 0));
    const bool pressed = (state & BST_PUSHED) != 0;
    const bool isDefault = (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    strokes(dc, look::buttonStrokes(boxOf(client), isDefault, pressed));
    const ButtonLayout layout = buttonLayout(control, dc, pressed);
    if (layout.picture.right > layout.picture.left)
        picture(dc, GetDlgCtrlID(control), boxOf(layout.picture));
    drawLine(dc, shownLine(windowText(control), true), layout.text.left, layout.text.top, underlinesShown(control),
             IsWindowEnabled(control) != FALSE);
    if (focusShown(control, state))
        focusMark(dc, boxOf(layout.focus));
}

} // namespace

std::vector<std::wstring> staticTextLines(HWND control, HDC dc)
{
    RECT client;
    GetClientRect(control, &client);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const bool prefixes = !(style & SS_NOPREFIX);
    const std::string text = utf8(windowText(control));
    const std::string broken = breakIntoLines(text, client.right, [&](std::string_view candidate) {
        return lineWidth(dc, shownLine(wide(std::string(candidate)), prefixes));
    });
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    for (std::size_t end = broken.find('\n'); ; end = broken.find('\n', start)) {
        std::string piece = broken.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty() && piece.back() == '\r')
            piece.pop_back();
        lines.push_back(wide(piece));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

MarkLayout markLayout(HWND control, HDC dc)
{
    RECT client;
    GetClientRect(control, &client);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = static_cast<int>(metrics.tmHeight);
    const int side = look::markSide(lineHeight);
    const int middle = client.bottom / 2;
    MarkLayout layout;
    layout.mark = RECT{1, middle - side / 2, 1 + side, middle - side / 2 + side};
    const int needWidth = lineWidth(dc, shownLine(windowText(control), true));
    const int gap = std::max(3, static_cast<int>(metrics.tmAveCharWidth) / 2);
    const int left = layout.mark.right + gap;
    // The text, and a pixel free around it inside the focus mark, also for a glyph that reaches past
    // its advance (")", "f") or to the line's foot ("g").
    layout.text = RECT{left + 1, middle - lineHeight / 2, left + 1 + needWidth, middle - lineHeight / 2 + lineHeight};
    RECT around = layout.text;
    InflateRect(&around, 1, 1);
    layout.focus = rectOf(look::focusBox(boxOf(around)));
    return layout;
}

ButtonLayout buttonLayout(HWND control, HDC dc, bool pressed)
{
    RECT client;
    GetClientRect(control, &client);
    const bool isDefault = (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    const RECT content = rectOf(look::buttonContentBox(boxOf(client), isDefault, pressed));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lineHeight = static_cast<int>(metrics.tmHeight);
    const int needWidth = lineWidth(dc, shownLine(windowText(control), true));
    const int textWidth = needWidth + 2;   // a pixel free on each side inside the focus mark
    const int side = std::min<int>(lineHeight, content.bottom - content.top - 2);
    const int gap = std::max(2, side / 4);
    const int room = content.right - content.left - 2;   // the focus mark's pixel on each side
    const bool withPicture = hasPicture(GetDlgCtrlID(control)) && side >= 6 && side + gap + textWidth <= room;
    const int whole = withPicture ? side + gap + textWidth : textWidth;
    const int left = content.left + (content.right - content.left - whole) / 2;
    const int top = content.top + (content.bottom - content.top - lineHeight) / 2;
    ButtonLayout layout;
    if (withPicture)
        layout.picture = RECT{left, top + (lineHeight - side) / 2, left + side, top + (lineHeight - side) / 2 + side};
    layout.text = RECT{left + whole - textWidth + 1, top, left + whole - 1, top + lineHeight};
    RECT around{left, top - 1, left + whole, top + lineHeight + 1};
    layout.focus = rectOf(look::focusBox(boxOf(around)));
    IntersectRect(&layout.focus, &layout.focus, &content);
    return layout;
}

void paintLook(HWND control, HDC dc)
{
    RECT client;
    GetClientRect(control, &client);
    const common::ControlKind kind = kindOf(control);
    switch (kind) {
    case common::ControlKind::Static: paintStatic(control, dc, client); break;
    case common::ControlKind::Frame:
    case common::ControlKind::HorizontalLine:
    case common::ControlKind::VerticalLine: paintShade(control, dc, client); break;
    case common::ControlKind::CheckBox:
    case common::ControlKind::ThreeStateCheckBox: paintMarkAndText(control, dc, client, false); break;
    case common::ControlKind::RadioButton: paintMarkAndText(control, dc, client, true); break;
    case common::ControlKind::PushButton:
    case common::ControlKind::DefaultPushButton: paintPushButton(control, dc, client); break;
    default: break;
    }
}

HBRUSH faceBrush()
{
    static HBRUSH brush = CreateSolidBrush(colourRef(look::face));
    return brush;
}

HBITMAP topDownBitmap(HDC dc, int width, int height, void **bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;   // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
    if (bitmap && !*bits) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

} // namespace platform
