// The test seam's hooks, one set for the program (see hooks.h).
#include "platform/common/hooks.h"

namespace platform {

Hooks &hooks()
{
    static Hooks instance;
    return instance;
}

} // namespace platform
