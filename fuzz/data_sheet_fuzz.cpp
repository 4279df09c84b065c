// Fuzz target of the data-sheet writer: a design record with any bytes in every text, any class number,
// and any values in the numbers (NaN, infinities, the largest and the tiniest reals included). The sheet
// must be the 24 labelled lines in their order, every text unchanged but for its line breaks (each run of
// them one blank), every number well formed and close to its value, each line ended by CR LF and nothing
// after the last.
#include "core/cp1252.h"
#include "core/data_sheet.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const std::string &what, std::string_view near)
{
    std::fprintf(stderr, "data sheet: %s at \"", what.c_str());
    for (unsigned char c : near.substr(0, 80))
        std::fprintf(stderr, c >= 32 && c < 127 ? "%c" : "\\x%02X", c);
    std::fprintf(stderr, "\"\n");
    std::abort();
}

// A real from the input: sometimes one of the values that printing gets wrong most easily, otherwise
// any bit pattern (so NaNs of either sign, infinities and subnormals come up as well).
double consumeReal(FuzzedDataProvider &in)
{
    static const double special[] = {
        std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
        std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
        0.0, -0.0, 0.5, -0.5, 0.005, -0.005, 0.995, 9.995, 99999.995, 999999.5, -0.004,
        1e15, 1e16, 1e17, 123456789012.5, 0.1 + 0.2, 2.5e-7,
    };
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return special[in.ConsumeIntegralInRange<std::size_t>(0, std::size(special) - 1)];
    case 1: {
        const std::uint64_t bits = in.ConsumeIntegral<std::uint64_t>();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case 2:
        return static_cast<double>(in.ConsumeIntegralInRange<std::int64_t>(-100000000, 100000000)) / 1000.0;
    default:
        return in.ConsumeFloatingPoint<double>();
    }
}

// A real as the sheet prints it: right-aligned in width by leading blanks (never cut); a finite value in
// fixed point with exactly decimals digits after a ".", no needless leading zero, no "-" on a value that
// rounds to zero, within half a unit of the last decimal (and the 12-digit cut) of the value; a
// non-finite value as printf writes it ("inf", "-inf", "nan", "-nan").
void checkReal(std::string_view text, double value, int width, int decimals)
{
    const std::size_t blanks = text.find_first_not_of(' ');
    if (blanks == std::string_view::npos)
        fail("a number of blanks only", text);
    if (blanks > 0 ? text.size() != static_cast<std::size_t>(width) : text.size() < static_cast<std::size_t>(width))
        fail("a number not right-aligned in width " + std::to_string(width), text);
    const std::string_view body = text.substr(blanks);

    if (!std::isfinite(value)) {
        std::string expected = std::isnan(value) ? "nan" : "inf";
        if (std::signbit(value))
            expected.insert(0, "-");
        if (body != expected)
            fail("non-finite value printed as something other than " + expected, text);
        return;
    }

    std::size_t at = 0;
    const bool minus = !body.empty() && body[0] == '-';
    if (minus)
        at = 1;
    const std::size_t integerStart = at;
    while (at < body.size() && body[at] >= '0' && body[at] <= '9')
        ++at;
    const std::size_t integerDigits = at - integerStart;
    if (integerDigits == 0)
        fail("a number without integer digits", text);
    if (integerDigits > 1 && body[integerStart] == '0')
        fail("a number with a leading zero", text);
    if (decimals > 0) {
        if (at >= body.size() || body[at] != '.')
            fail("a number without its decimal point", text);
        ++at;
        const std::size_t fractionStart = at;
        while (at < body.size() && body[at] >= '0' && body[at] <= '9')
            ++at;
        if (at - fractionStart != static_cast<std::size_t>(decimals))
            fail("a number with " + std::to_string(at - fractionStart) + " decimals", text);
    }
    if (at != body.size())
        fail("a number followed by other characters", text);

    const std::string digits(body.substr(minus ? 1 : 0));
    const long double printed = std::strtold(digits.c_str(), nullptr);
    if (minus && printed == 0)
        fail("a minus on a number that is zero", text);
    if (!minus && value < 0 && printed != 0)
        fail("a negative value printed without its minus", text);
    if (minus && value > 0)
        fail("a positive value printed with a minus", text);
    const long double magnitude = std::fabs(static_cast<long double>(value));
    const long double allowed = 0.5L * std::pow(10.0L, -decimals) * (1 + 1e-15L) + magnitude * 1e-11L;
    if (std::fabs(printed - magnitude) > allowed)
        fail("a number far from its value", text);
}

// A text as the sheet carries it: each run of CR and LF in it is one blank, so that no field adds or
// splits a line.
std::string asWritten(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool lineBreak = text[i] == '\r' || text[i] == '\n';
        if (!lineBreak)
            out.push_back(text[i]);
        else if (i == 0 || (text[i - 1] != '\r' && text[i - 1] != '\n'))
            out.push_back(' ');
    }
    return out;
}

// Walks the sheet front to back.
struct Reader {
    std::string_view sheet;
    std::size_t at = 0;

    void expect(std::string_view bytes, const char *what)
    {
        if (sheet.substr(at, bytes.size()) != bytes)
            fail(std::string("expected ") + what, sheet.substr(at));
        at += bytes.size();
    }
    // The text up to terminator (which contains CR LF, so it cannot reach past the line), skipping it.
    std::string_view upTo(std::string_view terminator)
    {
        const std::size_t end = sheet.find(terminator, at);
        if (end == std::string_view::npos)
            fail("a line without its ending", sheet.substr(at));
        const std::string_view text = sheet.substr(at, end - at);
        at = end + terminator.size();
        return text;
    }
    void integer(int value, std::string_view terminator)
    {
        const std::string_view text = upTo(terminator);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%d", value);
        if (text != expected)
            fail(std::string("expected the integer ") + expected, text);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    WeaponDesign d;
    d.weaponClass = in.ConsumeIntegral<std::uint8_t>();
    d.designCost = in.ConsumeIntegral<std::int16_t>();
    d.concealability = in.ConsumeIntegral<std::uint8_t>();
    d.ammoCapacity = in.ConsumeIntegral<std::uint8_t>();
    d.availabilityTime = in.ConsumeIntegral<std::uint8_t>();
    d.availabilityRating = in.ConsumeIntegral<std::uint8_t>();
    d.weight = consumeReal(in);
    d.price = consumeReal(in);
    d.costFactor = consumeReal(in);
    d.streetIndex = consumeReal(in);
    const double otherValue = consumeReal(in);
    const int otherWidth = in.ConsumeIntegralInRange<int>(0, 12);
    const int otherDecimals = in.ConsumeIntegralInRange<int>(0, 6);
    d.legality = in.ConsumeRandomLengthString(8);
    d.slotTop = in.ConsumeRandomLengthString(64);
    d.slotBarrel = in.ConsumeRandomLengthString(64);
    d.slotUnder = in.ConsumeRandomLengthString(64);
    d.slotGrip = in.ConsumeRandomLengthString(64);
    d.slotStock = in.ConsumeRandomLengthString(64);
    d.fireModes = in.ConsumeRandomLengthString(16);
    d.caliber = in.ConsumeRandomLengthString(64);
    d.availabilityTimeText = in.ConsumeRandomLengthString(20);
    d.extras = in.ConsumeRemainingBytesAsString();

    const std::string sheet = formatDataSheet(d);
    const std::string className = d.weaponClass >= 1 && d.weaponClass <= weaponClassCount
                                      ? toCp1252(classTemplate(d.weaponClass).className)
                                      : std::string();

    Reader r{sheet};
    r.expect("Typ           : ", "the type label");
    r.expect(asWritten(className), "the class name");
    r.expect("(", "the legality's bracket");
    r.expect(asWritten(d.legality.view()), "the legality");
    r.expect(")\r\n", "the legality's closing bracket");
    r.expect("Modus         : ", "the fire-mode label");
    r.expect(asWritten(d.fireModes.view()), "the fire modes");
    r.expect("\r\nTarn          : ", "the concealability label");
    r.integer(d.concealability, "\r\n");
    r.expect("Gewicht       : ", "the weight label");
    checkReal(r.upTo(" kg\r\n"), d.weight, 5, 2);
    r.expect("Munition      : ", "the ammunition label");
    r.integer(d.ammoCapacity, "\r\n");
    r.expect("Kaliber       : ", "the caliber label");
    r.expect(asWritten(d.caliber.view()), "the caliber");
    r.expect("\r\nDesign Kosten : ", "the design-cost label");
    r.integer(d.designCost, "\r\n");
    r.expect("Kosten        : ", "the price label");
    checkReal(r.upTo(" =Y=\r\n"), d.price, 6, 0);
    r.expect("Extras        : ", "the extras label");
    r.expect(asWritten(d.extras.view()), "the extras");
    r.expect("\r\n"_cp + "Freie Plätze"_cp + "\r\n", "the slot heading");
    r.expect("    Top       : ", "the top-slot label");
    r.expect(asWritten(d.slotTop.view()), "the top slot");
    r.expect("\r\n    Under     : ", "the under-slot label");
    r.expect(asWritten(d.slotUnder.view()), "the under slot");
    r.expect("\r\n    Grip      : ", "the grip-slot label");
    r.expect(asWritten(d.slotGrip.view()), "the grip slot");
    r.expect("\r\n    Stock     : ", "the stock-slot label");
    r.expect(asWritten(d.slotStock.view()), "the stock slot");
    r.expect("\r\n    Barrel    : ", "the barrel-slot label");
    r.expect(asWritten(d.slotBarrel.view()), "the barrel slot");
    r.expect("\r\n\r\n\r\n"_cp + "Verfügbarkeit : "_cp, "two empty lines and the availability label");
    r.integer(d.availabilityRating, "/");
    r.expect(asWritten(d.availabilityTimeText.view()), "the availability time");
    r.expect("\r\n"_cp + "Straßenindex : "_cp, "the street-index label");
    checkReal(r.upTo("\r\n"), d.streetIndex, 4, 2);
    r.expect("\r\n"_cp + "Den Spielleitern steht es frei die Werte für ihre Kampange\r\n"_cp +
                 "zu modifizieren. Sie dienen nur als Richtwerte ;-)\r\n"
                 "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\r\n"
                 "Erstellt mit Varnholt V1.02\r\n",
             "the closing lines");
    if (r.at != sheet.size())
        fail("bytes after the last line", std::string_view(sheet).substr(r.at));

    // The number format on its own, at other widths and precisions than the sheet's.
    checkReal(formatReal(otherValue, otherWidth, otherDecimals), otherValue, otherWidth, otherDecimals);
    return 0;
}
