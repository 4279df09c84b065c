// The program's own resource script: varnholt.rc and the two headers it includes, embedded at build time
// (embedded_files.h), read with the resource-script reader once on first use. Windows has no such read:
// windres compiles the script into the program.
#pragma once

#include "rcscript/resource_script.h"

// The whole script. nullptr when it does not parse; then *error (when given) says why.
const ResourceScript *programResources(ParseError *error = nullptr);

// The script read with its dialogs skipped (Dialogs::Skip): its menus and icons, sooner than
// programResources has them, for a main window that is to be shown before the dialogs are read.
const ResourceScript *programMenus(ParseError *error = nullptr);
