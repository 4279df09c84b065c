// The nine class templates as seeded into the design record, and what seeding leaves from the previous
// design.
#include "core/cp1252.h"
#include "core/data_sheet.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks class seeding against a table of expected values, one row for each class number. The loop
// test compares the class template with its row, overwrites the global weaponDesign with unrelated
// values and then calls seedDesign, so a field that seeding misses shows up as a leftover. The
// seeded record is then formatted to check the first line of the data sheet. A second test covers
// command ids that must give class 0.
struct SeedRow {
    const char *name;
    int menuId;
    const char *className;        // UTF-8
    // Differs from className in the sniper rifle row: the ü is two bytes in UTF-8 but the single
    // byte FC here.
    const char *sheetClassName;   // code page 1252 bytes as printed
    const char *caliberTemplate;
    const char *legality;
    int designCost;
    const char *top, *barrel, *under, *grip, *stock;
    double weight;
    int concealability;
    const char *fireModes;
    int availabilityRating;
    int availabilityTime;
    double streetIndex;
};

// The order is the key: the row at index i describes class i + 1, so a row moved or inserted
// shifts the expectations of those after it.
const SeedRow seedRows[] = {
    {"hold-out", 102, "Hold Out", "Hold Out", "CALHO",
     "civ", 10, "NA", "NA", "NA", "NA", "NA", 0.5, 8, "EM", 2, 1, 0.75},
    {"light pistol", 103, "Leichte Pistole", "Leichte Pistole", "CALLP",
     "civ", 25, "free", "free", "free", "free", "NA", 1.0, 6, "HM", 3, 1, 0.8},
    {"automatic pistol", 104, "Automatik Pistole", "Automatik Pistole", "",
     "sec", 85, "free", "free", "free", "free", "NA", 3.0, 5, "HM/SM", 5, 3, 2.0},
    {"heavy pistol", 105, "Schwere Pistole", "Schwere Pistole", "CALHP",
     "civ", 35, "free", "free", "free", "free", "NA", 1.5, 5, "HM", 4, 2, 1.0},
    {"submachine gun", 106, "Maschinenpistole", "Maschinenpistole", "CALSMG",
     "sec", 65, "free", "free", "free", "free", "free", 3.0, 4, "HM/SM", 4, 2, 1.0},
    {"shotgun", 107, "Shotgun", "Shotgun", "CALSH",
     "civ", 65, "free", "free", "NA", "NA", "NA", 4.0, 2, "HM", 3, 2, 1.0},
    {"sporting rifle", 108, "Sportgewehr", "Sportgewehr", "CALSR",
     "civ", 75, "free", "free", "free", "free", "free", 3.0, 2, "HM", 3, 2, 1.0},
    {"sniper rifle", 109, "Scharfschützengewehr", "Scharfsch\xFCtzengewehr", "CALSN",
     "sec", 400, "free", "free", "free", "free", "free", 5.0, 0, "HM", 12, 7, 4.0},
    {"assault rifle", 110, "Sturmgewehr", "Sturmgewehr", "CALAR",
     "mil", 80, "free", "free", "free", "free", "free", 5.0, 2, "HM/SM/AM", 5, 3, 2.0},
};

// A record full of another design's leftovers.
void fillWithLeftovers()
{
    WeaponDesign &d = weaponDesign;
    // Apart from price and availabilityTimeText, which seeding must leave alone, no value here
    // equals what a row expects afterwards.
    d.weaponClass = 77;
    d.legality = "xyz";
    d.slotTop = d.slotBarrel = d.slotUnder = d.slotGrip = d.slotStock = "Laser Pointer";
    d.designCost = -5;
    d.weight = 99.0;
    d.concealability = 200;
    d.fireModes = "AM";
    d.caliber = "alt";
    d.ammoCapacity = 99;
    d.extras = "SOTA; Markenname; ";
    d.price = 1234.0;
    d.availabilityTime = 250;
    d.availabilityRating = 250;
    d.costFactor = 0.5;
    d.streetIndex = 9.0;
    d.availabilityTimeText = "9 Tag(e)";
}

} // namespace

TEST(SeedDesign, StoresEveryRowOfTheClassTable)
{
    for (int c = 1; c <= weaponClassCount; ++c) {
        const SeedRow &row = seedRows[c - 1];
        SCOPED_TRACE(row.name);

        const ClassTemplate &t = classTemplate(c);
        EXPECT_EQ(int(t.weaponClass), c);
        EXPECT_EQ(t.menuId, row.menuId);
        EXPECT_EQ(weaponClassOfCommand(t.menuId), c);
        EXPECT_STREQ(t.className, row.className);
        EXPECT_STREQ(t.caliberTemplate, row.caliberTemplate);

        // Refilled for each class, because neighbouring rows share values: the hold-out and the
        // light pistol both have "NA" as stock, so a store missed for the second would go
        // unnoticed.
        fillWithLeftovers();
        seedDesign(c);
        const WeaponDesign &d = weaponDesign;
        EXPECT_EQ(int(d.weaponClass), c);
        EXPECT_EQ(d.legality.view(), row.legality);
        EXPECT_EQ(d.designCost, row.designCost);
        EXPECT_EQ(d.slotTop.view(), row.top);
        EXPECT_EQ(d.slotBarrel.view(), row.barrel);
        EXPECT_EQ(d.slotUnder.view(), row.under);
        EXPECT_EQ(d.slotGrip.view(), row.grip);
        EXPECT_EQ(d.slotStock.view(), row.stock);
        // Exact comparison of doubles works as long as seeding stores the number without
        // arithmetic.
        EXPECT_EQ(d.weight, row.weight);
        EXPECT_EQ(int(d.concealability), row.concealability);
        EXPECT_EQ(d.fireModes.view(), row.fireModes);
        EXPECT_EQ(int(d.availabilityRating), row.availabilityRating);
        EXPECT_EQ(int(d.availabilityTime), row.availabilityTime);
        EXPECT_EQ(d.streetIndex, row.streetIndex);

        // What a new design never inherits, and what only finishDesign assigns.
        EXPECT_TRUE(d.extras.empty());
        EXPECT_EQ(d.costFactor, 1.0);
        EXPECT_EQ(d.price, 1234.0);
        EXPECT_EQ(d.availabilityTimeText.view(), "9 Tag(e)");
        // The automatic pistol gets its caliber and capacity at seeding. The other classes start
        // with neither, so the leftover "alt" and 99 must be gone.
        if (c == int(WeaponClass::AutomaticPistol)) {
            EXPECT_EQ(d.caliber.view(), "9mm -> 6L");
            EXPECT_EQ(int(d.ammoCapacity), 35);
        } else {
            EXPECT_TRUE(d.caliber.empty());
            EXPECT_EQ(int(d.ammoCapacity), 0);
        }

        // The data sheet names the class in code page 1252.
        const std::string sheet = formatDataSheet(d);
        // The first line runs up to the first CR LF, for class 1 "Typ           : Hold Out(civ)".
        // Without a line end, find gives npos and the whole sheet is compared, which fails.
        EXPECT_EQ(sheet.substr(0, sheet.find("\r\n")),
                  std::string("Typ           : ") + row.sheetClassName + "(" + row.legality + ")");
    }
    // The record is global, so the last class would otherwise stay in it for tests that run later
    // in the same process.
    weaponDesign = WeaponDesign{};
}

TEST(SeedDesign, OnlyTheClassesMenuItemsNameAClass)
{
    // 101 and 111 lie directly beside the valid range 102 to 110. 102 + 0x10000 has 102 in its low
    // 16 bits, so it would pass as the hold-out if the id were cut to 16 bits.
    for (int id : {0, 101, 111, 116, 117, 118, -102, 102 + 0x10000}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(weaponClassOfCommand(id), 0);
    }
}
