// The dialogs as the Win32 backend paints them, read back pixel by pixel: every text's ink inside its
// control, the focus mark around the text it marks, the library's face behind everything, frames whose
// dark and light edges both show on it, no control left unpainted, the marks of a checked box and a
// chosen radio button; and the frames as a screen reader meets them. Run at 96, 120 and 144 dpi by
// scripts/test-windows.sh.
#include "platform/win32/win32_api.h"

#include "platform/common/look.h"
#include "platform/recording_dialog.h"
#include "platform/test_seam.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace look = platform::common::look;
using platform::common::ControlKind;

// Pixels read back from a bitmap, top row first, as 0xRRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Paints into a bitmap of width × height, first filled with background, through paint(dc).
Picture paintedBy(int width, int height, std::uint32_t background, const std::function<void(HDC)> &paint)
{
    Picture picture{width, height, {}};
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void *bits = nullptr;
    HBITMAP bitmap = platform::topDownBitmap(memory, width, height, &bits);
    if (bitmap && bits) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        HBRUSH brush = CreateSolidBrush(RGB(background >> 16, (background >> 8) & 0xFF, background & 0xFF));
        RECT all{0, 0, width, height};
        FillRect(memory, &all, brush);
        DeleteObject(brush);
        paint(memory);
        GdiFlush();
        const auto *bgra = static_cast<const std::uint32_t *>(bits);
        picture.pixels.assign(bgra, bgra + static_cast<std::size_t>(width) * height);
        for (std::uint32_t &p : picture.pixels)
            p &= 0xFFFFFF;
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

// The control painted by its own procedure (WM_PRINTCLIENT) onto a bitmap pad pixels larger on every
// side than it, so that whatever it draws past its box shows.
Picture printedWithRoom(HWND control, int pad)
{
    RECT client;
    GetClientRect(control, &client);
    return paintedBy(client.right + 2 * pad, client.bottom + 2 * pad, 0xFF00FF, [&](HDC dc) {
        SetViewportOrgEx(dc, pad, pad, nullptr);
        SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
}

struct Bounds {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;   // right and bottom inclusive
    bool empty() const { return right < left; }
    void add(int x, int y)
    {
        left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

bool isTextControl(ControlKind kind)
{
    return kind == ControlKind::Static || kind == ControlKind::CheckBox || kind == ControlKind::ThreeStateCheckBox ||
           kind == ControlKind::RadioButton || platform::common::isPushButton(kind);
}

std::string what(HWND control) { return platform::utf8(platform::windowText(control)); }

// Runs every template and hands each dialog to look before cancelling it.
void forEveryDialog(const std::function<void(const std::string &, HWND)> &look)
{
    for (const std::string &name : seam::dialogTemplateNames()) {
        SCOPED_TRACE(name);
        seam::reset();
        seam::expectDialog(name, [&](seam::DialogDriver &driver) {
            look(name, platform::hwnd(driver.dialog));
            driver.pressEscape();
        });
        DialogBox(name.c_str(), nullptr, recording::endOnOkOrCancel);
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
    }
    seam::reset();
}

// Every text of every template draws inside its control: painted with room around it, no pixel lies
// outside the control's box (a clipped comma or bracket would).
TEST(Win32Look, EveryTextsInkLiesInsideItsControl)
{
    constexpr int pad = 24;
    forEveryDialog([&](const std::string &, HWND dialog) {
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!isTextControl(platform::kindOf(child)) || platform::windowText(child).empty())
                continue;
            const Picture picture = printedWithRoom(child, pad);
            ASSERT_FALSE(picture.pixels.empty());
            int outside = 0, inside = 0;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const bool within = x >= pad && y >= pad && x < picture.width - pad && y < picture.height - pad;
                    const bool painted = picture.at(x, y) != 0xFF00FF;
                    if (painted && !within)
                        ++outside;
                    if (within && picture.at(x, y) == look::text.rgb())
                        ++inside;
                }
            Bounds ink;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    if (picture.at(x, y) != 0xFF00FF)
                        ink.add(x - pad, y - pad);
            EXPECT_EQ(outside, 0) << "\"" << what(child) << "\" draws " << outside << " pixels outside its box, ink from "
                                  << ink.left << "," << ink.top << " to " << ink.right << "," << ink.bottom << " in "
                                  << picture.width - 2 * pad << "x" << picture.height - 2 * pad;
            EXPECT_GT(inside, 0) << "\"" << what(child) << "\" draws no text";
        }
    });
}

// The focus mark of a check box, radio button or push button surrounds its text's ink with a pixel
// between them on every side, inside the control.
TEST(Win32Look, TheFocusMarkSurroundsItsTextAndStaysInsideTheControl)
{
    forEveryDialog([&](const std::string &, HWND dialog) {
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const ControlKind kind = platform::kindOf(child);
            if (!isTextControl(kind) || kind == ControlKind::Static || !IsWindowEnabled(child))
                continue;
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(child), TRUE);
            const Picture focused = printedWithRoom(child, 0);
            SetFocus(nullptr);
            const Picture plain = printedWithRoom(child, 0);
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(child), TRUE);
            ASSERT_EQ(focused.pixels.size(), plain.pixels.size());
            // Where the text may lie: right of a mark; inside a button's bevel.
            RECT client;
            GetClientRect(child, &client);
            look::Box area{0, 0, client.right, client.bottom};
            if (platform::common::isPushButton(kind))
                area = look::buttonContentBox(area, kind == ControlKind::DefaultPushButton, false);
            else {
                HDC dc = GetDC(child);
                HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
                const int markRight = platform::markLayout(child, dc).mark.right;
                SelectObject(dc, previous);
                ReleaseDC(child, dc);
                area.width -= markRight + 1 - area.x;
                area.x = markRight + 1;
            }
            Bounds mark, text;
            for (int y = 0; y < plain.height; ++y)
                for (int x = 0; x < plain.width; ++x) {
                    if (focused.at(x, y) != plain.at(x, y))
                        mark.add(x, y);
                    else if (x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height &&
                             plain.at(x, y) == look::text.rgb())
                        text.add(x, y);
                }
            SCOPED_TRACE(what(child));
            ASSERT_FALSE(mark.empty()) << "no focus mark";
            ASSERT_FALSE(text.empty()) << "no text";
            EXPECT_LT(mark.left, text.left - 1);
            EXPECT_LT(mark.top, text.top - 1);
            EXPECT_GT(mark.right, text.right + 1);
            EXPECT_GT(mark.bottom, text.bottom + 1);
            EXPECT_GE(mark.left, 0);
            EXPECT_LT(mark.right, plain.width);
        }
    });
}

// A text takes the room its font gives it: the widths measured by the drawn ink are kept from one
// opening to the next for each text in each font, and the same label measured in a larger or a bold
// font takes more room, in its first font again the room it took first.
TEST(Win32Look, ATextsRoomFollowsTheFontItIsMeasuredIn)
{
    struct Font {
        int height;
        int weight;
    };
    const Font fonts[] = {{12, FW_NORMAL}, {20, FW_NORMAL}, {12, FW_BOLD}, {12, FW_NORMAL}};
    std::vector<int> widths;
    seam::reset();
    seam::expectDialog("FIREARMFEATURES", [&](seam::DialogDriver &driver) {
        HWND radio = GetDlgItem(platform::hwnd(driver.dialog), IDC_FIREARM_COMPOSITE);
        HDC dc = GetDC(radio);
        for (const Font &font : fonts) {
            HFONT made = CreateFontW(-font.height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, platform::dialogFontName);
            HGDIOBJ previous = SelectObject(dc, made);
            const RECT text = platform::markLayout(radio, dc).text;
            widths.push_back(static_cast<int>(text.right - text.left));
            SelectObject(dc, previous);
            DeleteObject(made);
        }
        ReleaseDC(radio, dc);
        driver.pressEscape();
    });
    DialogBox("FIREARMFEATURES", nullptr, recording::endOnOkOrCancel);
    EXPECT_TRUE(seam::unexpectedDialogs().empty());
    seam::reset();
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_GT(widths[1], widths[0]) << "a larger font";
    EXPECT_GT(widths[2], widths[0]) << "a bold font";
    EXPECT_EQ(widths[3], widths[0]) << "the first font again";
}

// The dialog read back from the screen: the library's face where no control lies, both edges of every
// frame distinct from it on all four sides, and every control's box holding something painted.
TEST(Win32Look, TheDialogShowsTheFaceFramesWithBothEdgesAndEveryControl)
{
    forEveryDialog([&](const std::string &, HWND dialog) {
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RECT client;
        GetClientRect(dialog, &client);
        HDC source = GetDC(dialog);
        const Picture shown = paintedBy(client.right, client.bottom, 0, [&](HDC dc) {
            BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
        });
        ReleaseDC(dialog, source);
        ASSERT_EQ(shown.pixels.size(), static_cast<std::size_t>(client.right) * client.bottom);
        const std::uint32_t face = look::face.rgb();
        EXPECT_EQ(shown.at(1, 1), face) << "the dialog's background";
        EXPECT_EQ(shown.at(client.right - 2, client.bottom - 2), face) << "the dialog's background";
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT box;
            GetWindowRect(child, &box);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&box), 2);
            SCOPED_TRACE(what(child) + " at " + std::to_string(box.left) + "," + std::to_string(box.top));
            bool painted = false;
            for (int y = std::max(0L, box.top); y < std::min(box.bottom, client.bottom) && !painted; ++y)
                for (int x = std::max(0L, box.left); x < std::min(box.right, client.right) && !painted; ++x)
                    painted = shown.at(x, y) != face;
            EXPECT_TRUE(painted) << "nothing painted in the control's box";
            if (platform::kindOf(child) != ControlKind::Frame)
                continue;
            // Across each side of the frame, at its middle, the groove's two pixels: neither is the face.
            const int midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
            struct Side {
                const char *name;
                int x0, y0, x1, y1;
            };
            const Side sides[] = {
                {"top", midX, box.top, midX, box.top + 1},
                {"bottom", midX, box.bottom - 2, midX, box.bottom - 1},
                {"left", box.left, midY, box.left + 1, midY},
                {"right", box.right - 2, midY, box.right - 1, midY},
            };
            for (const Side &side : sides) {
                SCOPED_TRACE(side.name);
                const std::uint32_t outer = shown.at(side.x0, side.y0), inner = shown.at(side.x1, side.y1);
                EXPECT_NE(outer, face);
                EXPECT_NE(inner, face);
                EXPECT_NE(outer, inner) << "a groove shows a dark and a light edge";
            }
        }
    });
}

} // namespace

namespace {

// A screen reader, through the system's oleacc, meets each frame as a group named by the text that heads
// what it holds.
TEST(Win32Look, FramesAreGroupsNamedByTheirHeadingForAScreenReader)
{
    struct Row {
        const char *dialog;
        std::vector<std::string> headings;   // of the dialog's frames, in template order
    };
    const Row rows[] = {
        {"FIREARMFEATURES", {"Nicht verfügbarer Raum für Equipment", "Kostruktionsmethode", "Anderes"}},
        {"CALSH", {"Wählen Sie das Kaliber der Waffe"}},
        {"FIREMODE", {"Hier wird der Feuermodus der Waffe bestimmt."}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.dialog);
        std::vector<std::string> roles, names;
        seam::reset();
        seam::expectDialog(row.dialog, [&](seam::DialogDriver &driver) {
            // Each child window as oleacc gives it (the seam asks AccessibleObjectFromWindow), in the
            // children's order, which is the template's.
            const std::vector<seam::ControlView> views = driver.controls();
            HWND child = GetWindow(platform::hwnd(driver.dialog), GW_CHILD);
            for (std::size_t i = 0; child && i < views.size(); child = GetWindow(child, GW_HWNDNEXT), ++i) {
                if (platform::kindOf(child) != ControlKind::Frame)
                    continue;
                roles.push_back(views[i].role);
                names.push_back(views[i].name);
            }
            driver.pressEscape();
        });
        DialogBox(row.dialog, nullptr, recording::endOnOkOrCancel);
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
        seam::reset();
        EXPECT_EQ(names, row.headings);
        EXPECT_EQ(roles, std::vector<std::string>(row.headings.size(), "grouping"));
    }
}

} // namespace

namespace {

// The dark pixels in the middle quarter of a check box's or radio button's mark, where the check mark
// and the chosen diamond pass and the mark's own edges do not.
int darkInsideMark(HWND control)
{
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT mark = platform::markLayout(control, dc).mark;
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    const int rim = (mark.right - mark.left) * 3 / 8;
    InflateRect(&mark, -rim, -rim);
    const Picture picture = printedWithRoom(control, 0);
    int dark = 0;
    for (int y = mark.top; y < mark.bottom; ++y)
        for (int x = mark.left; x < mark.right; ++x)
            dark += picture.at(x, y) == look::text.rgb();
    return dark;
}

// Clicked, a check box shows its check mark and a radio button its dark diamond inside the mark; the
// radio button of its group chosen before shows it no more.
TEST(Win32Look, ACheckedBoxAndAChosenRadioShowTheirMarks)
{
    struct Row {
        const char *dialog;
        int clicked;
        int before;   // a radio button of the group chosen first, which loses its mark; 0 for none
    };
    const Row rows[] = {
        {"FIREARMFEATURES", IDC_FIREARM_TOP, 0},
        {"FIREARMFEATURES", IDC_FIREARM_STEEL, IDC_FIREARM_COMPOSITE},
        {"FIREARMFEATURES", IDC_FIREARM_CERAMIC, IDC_FIREARM_STEEL},
        {"CALHP", IDC_CALIBER_3, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.dialog) + " " + std::to_string(row.clicked));
        int clickedBefore = -1, clickedAfter = -1, otherBefore = -1, otherAfter = -1;
        seam::reset();
        seam::expectDialog(row.dialog, [&](seam::DialogDriver &driver) {
            HWND dialog = platform::hwnd(driver.dialog);
            HWND clicked = GetDlgItem(dialog, row.clicked), other = row.before ? GetDlgItem(dialog, row.before) : nullptr;
            if (other) {
                driver.click(row.before);
                otherBefore = darkInsideMark(other);
            }
            clickedBefore = darkInsideMark(clicked);
            driver.click(row.clicked);
            clickedAfter = darkInsideMark(clicked);
            if (other)
                otherAfter = darkInsideMark(other);
            const std::filesystem::path folder = std::filesystem::path(VARNHOLT_BINARY_DIR) / "dialogs-chosen";
            std::filesystem::create_directories(folder);
            driver.saveImage((folder / (std::string(row.dialog) + "-" + std::to_string(row.clicked) + ".png")).string());
            driver.pressEscape();
        });
        DialogBox(row.dialog, nullptr, recording::endOnOkOrCancel);
        EXPECT_TRUE(seam::unexpectedDialogs().empty());
        seam::reset();
        EXPECT_EQ(clickedBefore, 0);
        EXPECT_GT(clickedAfter, 0);
        if (row.before) {
            EXPECT_GT(otherBefore, 0);
            EXPECT_EQ(otherAfter, 0);
        }
    }
}

} // namespace
