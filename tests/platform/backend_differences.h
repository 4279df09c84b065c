// Where the backends differ on purpose, stated once for the contract tests in tests/platform/: each is a
// place where the Win32 backend leaves the behaviour to the system and the Qt backend gives its own. The
// browser backend, which has no system dialog manager either, goes the Qt backend's way in each (its
// dialog font is the same DejaVu Sans at 14 pixels, which the page brings along).
#pragma once

#include "platform/test_seam.h"
#include "resources/resource_ids.h"

#include <string>

#ifdef _WIN32
#include "platform/win32/test_seam_win32.h"
#endif

namespace differences {

inline bool onWin32() { return seam::backend() == seam::Backend::Win32; }

// The template's position is that of the dialog's client area on Windows (the dialog manager adds the
// frame around it), of the dialog's window with its frame on Qt.
inline bool templatePlacesTheClientArea() { return onWin32(); }

// Where a text overlaps a control that comes before it in the template (AMMOLOAD's "Anz. Läufe" reaches
// under its edit), Windows keeps the earlier control on top (the first child window lies on top); on Qt
// the later widget lies on top, so every text is reachable by a click.
inline bool textsLieOnTopOfEarlierControls() { return !onWin32(); }

// The dialog font's base units: on Windows those of the layout font (Tahoma at 12 points, a little more
// than the classic system font's 8 x 16), on Qt those of DejaVu Sans at 14 pixels (9 x 17).
inline int smallestBaseUnitX() { return onWin32() ? 8 : 7; }
inline int smallestBaseUnitY() { return onWin32() ? 16 : 14; }

// The room a text keeps free beside it: on Windows, whose dialogs draw in Tahoma as each system has it,
// seam::textMargin (the seam wraps a text within its width less the margin; a text on one line keeps it
// beside it); on Qt none beyond the text itself, since the package brings the one DejaVu Sans the
// dialogs are drawn in.
inline int textMargin(int width) { return onWin32() ? seam::textMargin(width) : 0; }

// Written in each backend, not in platform/common/, and why (no test needs these as values):
// - Tab, Shift+Tab, Enter, Esc and the radio groups' checks: the Qt and browser backends carry them out
//   by the dialog-manager rules of platform/common/; the Win32 backend leaves them to the system's dialog
//   manager, which keeps the same rules (the keyboard and contract tests hold all three), and takes only the
//   arrow keys and the first focus from the shared rules, where Wine's dialog manager does not keep them.
// - BM_GETCHECK, GetWindowText's text and the message box itself: each reads or shows its own widgets.

// What the system's accessibility interface (MSAA) gives of the controls under Wine: its oleacc knows a
// control's role by the name of its window class alone, so the template's own classes ("BorBtn",
// "BorRadio", "BorCheck", "BorStatic", "BorShade") are windows of a class it does not know ("client";
// Windows itself finds their standard class through RealGetWindowClass); it names an edit by nothing
// (Windows by the text before it), and MSAA has no relation to a label. Those checks are Qt's alone.
inline bool roleIsReadForClass(const std::string &className)
{
    return !onWin32() || className == "EDIT" || className == "Edit";
}
inline bool editsAreNamedByTheirLabel() { return !onWin32(); }

// The groups of a dialog as objects of a screen reader's tree: the Qt backend builds them (through Qt's
// accessibility bridge, AT-SPI on Linux), the browser backend as elements of the grouping role in the
// page; the Win32 backend leaves its dialogs' accessibility to the
// system, whose tree (MSAA) holds the dialog's child windows side by side, "BorShade" among them as a
// window of a class it does not know, and no group objects (which the contract tests see there).
inline bool dialogsHaveGroupObjects() { return !onWin32(); }

// The keys a test presses are one list, seam::Key, and the role names one table, seam::roleName, over the
// role numbers MSAA and Qt share; each seam keeps one table from seam::Key to its own system's key codes
// (Qt::Key, the virtual-key codes), which share no numbers, so those two stay apart.

// A top-level window's place and size: on Windows pixels at 96 DPI, grown to the scale of the monitor it
// opens on (as the dialogs grow with their font); on Qt the device-independent pixels as given.
inline seam::Rect placed([[maybe_unused]] Handle window, seam::Rect rect)
{
#ifdef _WIN32
    const int dpi = seam::windowDpi(window);
    auto scale = [dpi](int value) { return (value * dpi + 48) / 96; };
    return seam::Rect{scale(rect.x), scale(rect.y), scale(rect.width), scale(rect.height)};
#else
    return rect;
#endif
}

} // namespace differences
