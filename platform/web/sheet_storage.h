// The page's reading of the stored data sheet, for the editor window (system.cpp); the write is the
// core's WriteDataSheet (sheet_storage.cpp).
#pragma once

#include "core/data_sheet.h"

#include <string>

namespace platform::web {

// The sheet of that name as the site's storage holds it at this moment; false where there is none, or
// where the page may not read the storage.
bool readStoredSheet(const std::string &name, std::string &bytes);

} // namespace platform::web
