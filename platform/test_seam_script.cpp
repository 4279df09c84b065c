// The program's dialog templates as the test seam shows them, for the backends that read the resource
// script at run time (Qt, the page): straight from the reader, through the one template adapter.
#include "platform/test_seam.h"

#include "platform/common/template_controls.h"
#include "rcscript/resource_script.h"
#include "resources/program_resources.h"

namespace seam {

std::vector<std::string> dialogTemplateNames() { return platform::common::templateNames(programResources()); }

TemplateView dialogTemplate(const std::string &name)
{
    const ResourceScript *script = programResources();
    const DialogTemplate *found = script ? script->dialog(name) : nullptr;
    if (!found)
        return TemplateView{name, "", {}};
    return TemplateView{name, found->caption, platform::common::templateControls(*found)};
}

} // namespace seam
