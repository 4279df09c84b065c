// The reader's templates as the shared rules read them (see template_controls.h).
#include "platform/common/template_controls.h"

namespace platform::common {

// Copies the controls one by one without leaving any out, so an index into the result, such as a
// group's heading, also fits dialogTemplate.controls.
std::vector<Control> templateControls(const DialogTemplate &dialogTemplate)
{
    std::vector<Control> controls;
    controls.reserve(dialogTemplate.controls.size());
    // The values are matched by position, so their order must follow the fields of Control.
    for (const ControlTemplate &c : dialogTemplate.controls)
        controls.push_back(Control{c.className, c.style, c.id, c.text, c.x, c.y, c.width, c.height});
    return controls;
}

std::vector<std::string> templateNames(const ResourceScript *script)
{
    std::vector<std::string> names;
    if (script)
        for (const DialogTemplate &dialogTemplate : script->dialogs)
            names.push_back(dialogTemplate.name);
    return names;
}

} // namespace platform::common
