// The resource files built into the program where no resource compiler does it (every system but
// Windows): the resource script, its two headers and the icon, as byte arrays that the build generates
// (cmake/Embed.cmake, resources/CMakeLists.txt).
#pragma once

#include <string_view>

// The bytes of the embedded file with that name ("varnholt.rc"); empty when there is none.
std::string_view embeddedFile(std::string_view name);
