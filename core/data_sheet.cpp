// finishDesign and the data sheet: the final price and availability and the 24 lines of "waffe.txt".
// The all-or-nothing write asks the system, which lies below the core (WriteDataSheet).
#include "core/data_sheet.h"

#include "core/cp1252.h"
#include "core/edition_mark.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>

// Turns the global design record into the finished text sheet. finishDesign settles price,
// concealability and availability in weaponDesign first, because formatDataSheet only reads the
// record and prints what it finds there. formatDataSheet builds the whole sheet in memory, with
// formatReal supplying the fixed-point numbers, and the resulting bytes go to WriteDataSheet in
// one piece. Literals with umlauts and the class names are converted to code page 1252 here, while
// the record's texts are copied as the bytes they already are.
const char *const dataSheetName = "waffe.txt";

// ---------------------------------------------------------------------------------------------------
// Numbers

std::string formatReal(double value, int width, int decimals)
{
    // Infinity and NaN have no digits for the decimal steps below, so printf's own words for them
    // are returned, padded to width.
    if (!std::isfinite(value)) {
        char text[32];
        std::snprintf(text, sizeof text, "%*f", width, value);
        return text;
    }
    if (decimals < 0)
        decimals = 0;

    // The first 12 significant digits and the decimal exponent of the first one.
    char rendered[32];
    // One digit before the point and eleven after give the 12 significant digits. The sign is left
    // out here and put back from value at the end.
    std::snprintf(rendered, sizeof rendered, "%.11e", std::fabs(value));
    std::string digits;
    // Only digits are collected, so the decimal separator is skipped whatever character the locale
    // uses; p stops at the "e", where the exponent is read.
    const char *p = rendered;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // The digits of |value| x 10^decimals rounded to an integer: keep those down to the last decimal,
    // and let the first dropped digit round up from 5.
    const int keep = exponent + decimals + 1;
    std::string units;
    if (keep >= static_cast<int>(digits.size())) {
        units = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
    } else if (keep <= 0) {
        // With keep at 0 the first significant digit is itself the first dropped one: 0.005 at 2
        // decimals becomes one unit, "0.01". A negative keep means the value lies further below
        // and gives 0.
        units.assign(1, keep == 0 && digits[0] >= '5' ? '1' : '0');
    } else {
        units = digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            // The carry runs left through the nines. 9.999 at 2 decimals keeps "999", which turns
            // into "000" and gains a leading 1, so the text becomes "10.00".
            std::size_t i = units.size();
            while (i > 0 && units[i - 1] == '9')
                units[--i] = '0';
            if (i == 0)
                units.insert(units.begin(), '1');
            else
                ++units[i - 1];
        }
    }
    // A zero result leaves units empty, and the flag later suppresses the minus sign.
    const std::size_t lead = units.find_first_not_of('0');
    const bool zero = lead == std::string::npos;
    units.erase(0, zero ? units.size() : lead);

    std::string text;
    const auto fraction = static_cast<std::size_t>(decimals);
    // Pads so that at least one digit stands before the point: 0.75 at 2 decimals has units "75",
    // which become "075" and print as "0.75". An empty units becomes "000", thus "0.00".
    if (units.size() <= fraction)
        units.insert(0, fraction + 1 - units.size(), '0');
    if (value < 0 && !zero)
        text.push_back('-');   // a value that rounds to nothing prints without a sign
    text.append(units, 0, units.size() - fraction);
    if (fraction > 0) {
        text.push_back('.');
        text.append(units, units.size() - fraction, fraction);
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// ---------------------------------------------------------------------------------------------------
// The sheet

std::string formatDataSheet(const WeaponDesign &design)
{
    static const std::string freeSlots = "Freie Plätze"_cp;
    static const std::string availability = "Verfügbarkeit : "_cp;
    static const std::string streetIndex = "Straßenindex : "_cp;
    static const std::string note = "Den Spielleitern steht es frei die Werte für ihre Kampange"_cp;
    static std::string classNames[weaponClassCount];
    // The initializer of this static runs once, on the first call, and fills classNames; class
    // numbers start at 1, the array at 0.
    static const bool namesReady = [] {
        for (int c = 1; c <= weaponClassCount; ++c)
            classNames[c - 1] = toCp1252(classTemplate(c).className);
        return true;
    }();
    (void)namesReady;

    // The range is checked here because classTemplate asserts on a number outside it. An unseeded
    // record has class 0 and prints an empty name before the bracket.
    const int weaponClass = design.weaponClass;
    const std::string_view className =
        weaponClass >= 1 && weaponClass <= weaponClassCount ? std::string_view(classNames[weaponClass - 1])
                                                            : std::string_view();

    std::string sheet;
    sheet.reserve(1024);
    // A field that holds line breaks (pasted, or set by anything else) must not add or split a line:
    // each run of CR and LF in it is written as one blank, so the sheet keeps its 24 lines.
    auto field = [&sheet](std::string_view text) {
        // "a\r\n\r\nb" becomes "a b": the text up to the first break is copied, one blank is added
        // and the whole run is skipped. A break at the end leaves just the blank.
        for (std::size_t cut; (cut = text.find_first_of("\r\n")) != std::string_view::npos;) {
            sheet.append(text.substr(0, cut)).push_back(' ');
            const std::size_t rest = text.find_first_not_of("\r\n", cut);
            text.remove_prefix(rest == std::string_view::npos ? text.size() : rest);
        }
        sheet.append(text);
    };
    // The parts are views, so temporaries such as those from std::to_string must last until the
    // call returns, which they do as part of the same full expression. Labels bypass field and
    // must hold no line breaks themselves.
    auto line = [&sheet, &field](std::string_view label, std::string_view a = {}, std::string_view b = {},
                                 std::string_view c = {}, std::string_view d = {}) {
        sheet.append(label);
        for (std::string_view part : {a, b, c, d})
            field(part);
        sheet.append("\r\n");
    };

    line("Typ           : ", className, "(", design.legality.view(), ")");
    line("Modus         : ", design.fireModes.view());
    line("Tarn          : ", std::to_string(int(design.concealability)));
    line("Gewicht       : ", formatReal(design.weight, 5, 2), " kg");
    line("Munition      : ", std::to_string(int(design.ammoCapacity)));
    line("Kaliber       : ", design.caliber.view());
    line("Design Kosten : ", std::to_string(int(design.designCost)));
    line("Kosten        : ", formatReal(design.price, 6, 0), " =Y=");
    line("Extras        : ", design.extras.view());
    line(freeSlots);
    line("    Top       : ", design.slotTop.view());
    line("    Under     : ", design.slotUnder.view());
    line("    Grip      : ", design.slotGrip.view());
    line("    Stock     : ", design.slotStock.view());
    line("    Barrel    : ", design.slotBarrel.view());
    line("");
    line("");
    line(availability, std::to_string(int(design.availabilityRating)), "/", design.availabilityTimeText.view());
    line(streetIndex, formatReal(design.streetIndex, 4, 2));
    line("");
    line(note);
    line("zu modifizieren. Sie dienen nur als Richtwerte ;-)");
    line("-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-");
    line("Erstellt mit Varnholt " VARNHOLT_EDITION_MARK);
    return sheet;
}

// ---------------------------------------------------------------------------------------------------
// The final computation

namespace {

// Assigns first and then appends, so nothing of an earlier text remains. The longest result, three
// digits and " Stunden", has 11 characters and fits the field's 15.
void setTimeText(Byte8 time, std::string_view unit)
{
    weaponDesign.availabilityTimeText = "";
    weaponDesign.availabilityTimeText.append(std::to_string(int(time)));
    weaponDesign.availabilityTimeText.append(unit);
}

} // namespace

// Expects a seeded design whose dialogs are done. The time and the rating are changed in place, so
// every call builds on the stored values, whereas the price is worked out afresh from designCost
// and costFactor.
SheetResult finishDesign()
{
    WeaponDesign &d = weaponDesign;

    d.price = static_cast<double>(d.designCost) * d.costFactor * 10.0;
    // A Byte8 reduced below zero wraps to a high value, 2 - 3 giving 255, so anything above 100 is
    // taken as negative and set to 0.
    if (d.concealability > 100)
        d.concealability = 0;
    if (d.legality == "civ") {
        // The product is stored modulo 256, so 21 is the largest time that fits (252). A seeded
        // time of 2 gives "24 Stunden".
        d.availabilityTime = d.availabilityTime * 12;
        setTimeText(d.availabilityTime, " Stunden");
    }
    if (d.legality == "sec") {
        d.availabilityTime = d.availabilityTime * 12;
        setTimeText(d.availabilityTime, " Stunden");
        // An unmodified sniper rifle costs 400 x 1.0 x 10 = 4000 and ends at 6000 here, with
        // rating 13 and "84 Stunden".
        d.price = d.price * 1.5;
        d.availabilityRating += 1;
    }
    if (d.legality == "mil") {
        d.price = d.price * 2.0;
        d.availabilityRating += 2;
        // Multiplying before dividing, in int, keeps the half step until the end, where it is cut
        // off: 3 becomes 9 / 2 = 4, printed as "4 Tag(e)".
        d.availabilityTime = (d.availabilityTime * 3) / 2;
        setTimeText(d.availabilityTime, " Tag(e)");
    }

    // Must come last, since the sheet prints the price, rating and time text set above.
    return WriteDataSheet(dataSheetName, formatDataSheet(d));
}
