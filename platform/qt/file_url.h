// The help document as the desktop's opener takes it: a file: URL built from the path's bytes (defined in
// openers.cpp). A header without Qt, so that the backend's tests call it on its own.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A local file as a file: URL: every byte but the letters, digits and "-._~/:" percent-encoded, the
// fragment ("" for none) after a "#".
std::string fileUrl(std::string_view path, std::string_view fragment);

} // namespace platform
