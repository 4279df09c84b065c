// The one conversion between the UTF-8 of the source code and the screen, and the code page 1252 bytes
// that the design record, the dialogs' typed text and the data sheet hold.
#pragma once

#include <string>
#include <string_view>

// UTF-8 to code page 1252. Every character that code page 1252 has becomes its byte; a character it does
// not have becomes "?", and so does each byte of a malformed UTF-8 sequence. U+0080 to U+009F that code
// page 1252 leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to those bytes, so all 256 byte values
// have a character and the conversion round-trips with toUtf8.
std::string toCp1252(std::string_view utf8);

// Code page 1252 to UTF-8; every byte value has a character (see toCp1252).
std::string toUtf8(std::string_view cp1252);

// A UTF-8 literal of the source as code page 1252 bytes: "Rückstoß"_cp.
inline std::string operator""_cp(const char *utf8, std::size_t length)
{
    return toCp1252(std::string_view(utf8, length));
}
