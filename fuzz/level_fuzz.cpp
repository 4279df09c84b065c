// Fuzz target of the dialogs' number reading: any bytes as the text a user typed into an edit field
// (UTF-8), turned into code page 1252 as the platform layer does, cut to the one or two characters that
// readLevel reads, and read by levelFromText, which must agree with a plain second reading of the rule.
#include "core/cp1252.h"
#include "wizard/wizard.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The rule, written out as plainly as possible: blanks, an optional sign, then decimal digits or "$"
// and hex digits up to the very end; anything else is 0. The value wraps as a signed 16-bit number.
std::int16_t referenceLevel(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        at += 1;
    bool negative = false;
    if (at < text.size() && text[at] == '-') {
        negative = true;
        at += 1;
    } else if (at < text.size() && text[at] == '+') {
        at += 1;
    }
    const std::string decimal = "0123456789";
    const std::string hex = "0123456789abcdef";
    std::string_view digits = decimal;
    if (at < text.size() && text[at] == '$') {
        digits = hex;
        at += 1;
    }
    if (at == text.size())
        return 0;
    long long value = 0;
    for (; at < text.size(); at += 1) {
        char c = text[at];
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
        const std::size_t digit = digits.find(c);
        if (digit == std::string_view::npos)
            return 0;
        value = (value * static_cast<long long>(digits.size()) + static_cast<long long>(digit)) % 65536;
    }
    if (negative)
        value = (65536 - value) % 65536;
    return static_cast<std::int16_t>(value >= 32768 ? value - 65536 : value);
}

void expectSame(std::string_view text, std::int16_t got)
{
    const std::int16_t expected = referenceLevel(text);
    if (got == expected)
        return;
    std::fprintf(stderr, "levelFromText on %zu bytes:", text.size());
    for (unsigned char c : text)
        std::fprintf(stderr, " %02X", c);
    std::fprintf(stderr, " gave %d, expected %d\n", got, expected);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string typed = toCp1252(std::string_view(reinterpret_cast<const char *>(data), size));
    // What the two edit-field widths read: the first one or two characters of the typed text.
    for (std::size_t n = 1; n <= 2; ++n) {
        const std::string read = typed.substr(0, n);
        expectSame(read, levelFromText(read.data(), static_cast<int>(read.size())));
    }
    // The whole text too, so that long numbers exercise the 16-bit wrap.
    expectSame(typed, levelFromText(typed.data(), static_cast<int>(typed.size())));
    return 0;
}
