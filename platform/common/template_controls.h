// A dialog template of the resource-script reader as the shared rules read it: its controls in template
// order with their class, style, id, text and place. The one adapter between the reader's templates and
// platform/common, for every backend that builds its dialogs from the reader (the Qt one and the page).
#pragma once

#include "platform/common/control_rules.h"
#include "rcscript/resource_script.h"

#include <string>
#include <vector>

namespace platform::common {

std::vector<Control> templateControls(const DialogTemplate &dialogTemplate);

// The names of the script's dialog templates in the script's order; none for nullptr.
std::vector<std::string> templateNames(const ResourceScript *script);

} // namespace platform::common
