// The Qt backend's part of the test seam: running a dialog from a template that is not in the program's
// resource script (the platform tests build their own). Linked into the test runner only.
#pragma once

#include "platform/platform.h"
#include "rcscript/resource_script.h"

namespace seam {

// Runs a dialog from a template as DialogBox runs one of the program's script.
int runDialog(const DialogTemplate &dialogTemplate, Handle owner, DialogProc procedure);

} // namespace seam
