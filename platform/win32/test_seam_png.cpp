// The PNG file the test seam saves a picture of a dialog in (see test_seam_png.h).
#include "platform/win32/test_seam_png.h"

#include "platform/win32/win32_api.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace seam {

namespace {

// Builds a whole PNG in memory, then writes it to disk in one call. The pixel rows are gathered in
// one string, wrapped as a zlib stream of stored blocks, and placed between the header and end
// chunks. The numbers PNG and zlib want with the high byte first all go through one helper, and
// each chunk gets its length in front and its checksum behind, so its data must be complete
// beforehand.
void putBig(std::string &out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t crc32(const std::string &bytes, std::size_t from)
{
    static std::uint32_t table[256];
    // The initialiser of a static runs once, on the first call, so the table is filled before any
    // lookup.
    static const bool filled = [] {
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return true;
    }();
    (void)filled;
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void chunk(std::string &png, const char *type, const std::string &data)
{
    putBig(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is appended: the CRC covers the type and the data but not the length.
    const std::size_t start = png.size();
    png += type;
    png += data;
    putBig(png, crc32(png, start));
}

} // namespace

bool writePng(const std::string &path, int width, int height, const std::vector<unsigned char> &rgb)
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';   // no filter
        raw.append(reinterpret_cast<const char *>(rgb.data()) + static_cast<std::size_t>(y) * width * 3,
                   static_cast<std::size_t>(width) * 3);
    }
    std::string deflated = "\x78\x01";
    // Adler-32 of the uncompressed bytes, filter bytes included; the modulus keeps both sums
    // within 16 bits, so they pack into one number.
    std::uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length has 16 bits: 70000 bytes become blocks of 65535 and 4465, only the
    // second flagged as last. The test for 0 still gives empty input its one final block.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        deflated += static_cast<char>(at + length >= raw.size() ? 1 : 0);
        deflated += static_cast<char>(length & 0xFF);
        deflated += static_cast<char>(length >> 8);
        deflated += static_cast<char>(~length & 0xFF);
        deflated += static_cast<char>((~length >> 8) & 0xFF);
        deflated.append(raw, at, length);
        if (raw.empty())
            break;
    }
    putBig(deflated, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBig(header, static_cast<std::uint32_t>(width));
    putBig(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    header += std::string("\x08\x02\x00\x00\x00", 5);   // 8 bits, RGB, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", deflated);
    chunk(png, "IEND", std::string());
    std::FILE *file = _wfopen(platform::wide(path).c_str(), L"wb");
    if (!file)
        return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose comes first so that the file is closed even after a short write; it also flushes, so
    // it can fail itself.
    return std::fclose(file) == 0 && written;
}

} // namespace seam
