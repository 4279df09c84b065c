// Code page 1252 <-> UTF-8. Bytes 0x00-0x7F and 0xA0-0xFF are the Unicode characters of the same number;
// 0x80-0x9F hold the typographic extras, and the five bytes the code page leaves open stand for the C1
// controls of their own number so that every byte survives a round trip.
#include "core/cp1252.h"

#include <cstdint>

namespace {

constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

char32_t codePoint(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : byte;
}

// The byte for a code point, or '?' when code page 1252 has none.
char byteFor(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (high[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

std::string toCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte, which rules out overlong forms, surrogates
        // and code points above U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80, top = 0xBF;
        char32_t cp = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            cp = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) top = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            cp = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) top = 0x8F;
        } else {
            out.push_back('?');   // a stray continuation byte or a lead byte no character has
            ++i;
            continue;
        }
        std::size_t taken = 1;
        while (taken < length && i + taken < n) {
            const auto next = static_cast<unsigned char>(utf8[i + taken]);
            const bool fits = taken == 1 ? (next >= low && next <= top) : isContinuation(next);
            if (!fits)
                break;
            cp = (cp << 6) | (next & 0x3F);
            ++taken;
        }
        if (taken < length) {
            out.append(taken, '?');   // one '?' per byte of the broken sequence; resume at the next byte
        } else {
            out.push_back(byteFor(cp));
        }
        i += taken;
    }
    return out;
}

std::string toUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() * 2);
    for (char c : cp1252) {
        const char32_t cp = codePoint(static_cast<unsigned char>(c));
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}
