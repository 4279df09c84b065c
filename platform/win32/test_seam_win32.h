// The Win32 backend's part of the test seam: what only a Windows program has to be pointed elsewhere in
// a test. Linked into the test runner only.
#pragma once

#include "platform/platform.h"

#include <string>

namespace seam {

// From now on the Windows directory is this folder (UTF-8), so that the program starts the notepad.exe
// a test put there; "" gives the system's own folder back. reset() does not change it.
void setWindowsDirectory(const std::string &utf8);

// The resolution the system gives the window (96 at 100 % scale).
int windowDpi(Handle window);

} // namespace seam
