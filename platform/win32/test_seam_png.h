// A picture as a PNG file, for the test seam's pictures of dialogs: the pixel rows in uncompressed deflate
// blocks, so no library is needed. Linked into the test runner only.
#pragma once

#include <string>
#include <vector>

namespace seam {

// Writes width x height pixels, three bytes (red, green, blue) each, top row first, to path (UTF-8).
bool writePng(const std::string &path, int width, int height, const std::vector<unsigned char> &rgb);

} // namespace seam
