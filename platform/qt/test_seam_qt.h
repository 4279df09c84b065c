// The Qt backend's part of the test seam: running a dialog from a template that is not in the program's
// resource script (the platform tests build their own). Linked into the test runner only.
#pragma once

#include "platform/platform.h"
#include "resources/program_resources.h"
#include "platform/test_seam.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace seam {

// Runs a dialog from a template as DialogBox runs one of the program's script.
int runDialog(const DialogTemplate &dialogTemplate, Handle owner, DialogProc procedure);

// A picture of a control as it is drawn now: width x height pixels, 0xAARRGGBB, row by row; ratio is the
// screen's pixels to a window pixel (the scale it is drawn at).
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    double ratio = 1;
};
Image controlImage(const DialogDriver &driver, int id);
// The dialog's client area as the user sees it, with every control in it; and the control at this place
// of the template (counted from 0), drawn alone on its own background.
Image dialogImage(const DialogDriver &driver);
Image controlImageAt(const DialogDriver &driver, std::size_t index);

// A key pressed on the main window as the keyboard delivers it there (an open pop-up menu takes it first).
void pressOnWindow(Handle window, Key key);
// The menu bar title the keyboard has selected (index among the titles), -1 for none.
int selectedMenuBarTitle(Handle window);
// The title whose pop-up menu is open, -1 for none.
int openMenuBarPopup(Handle window);
// The menu bar and the open pop-up menu (empty for none) as they are drawn now, and where a title lies in
// the menu bar's picture and an item in the pop-up's (counted without separators; empty for none).
Image menuBarImage(Handle window);
Image openPopupImage(Handle window);
Rect menuBarTitleRect(Handle window, int title);
Rect popupItemRect(Handle window, int item);
// The key each item of the open pop-up menu says it is chosen with, as its accessibility interface gives
// it to a screen reader ("" for an item without one), in the menu's order; empty when none is open.
std::vector<std::string> openPopupItemKeys(Handle window);

// The sizes (width x width) the window's icon comes in, and the application id the desktop knows it by.
std::vector<int> windowIconSizes(Handle window);
std::string desktopFileName();

// Shows a real message box through MessageBox, owned by owner, and closes it again: the labels of its
// buttons that show an icon.
std::vector<std::string> messageBoxButtonsWithIcons(Handle owner);

} // namespace seam
