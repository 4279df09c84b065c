// The class table (menu items, data-sheet names, caliber dialogs, seed values) and seedDesign, which
// starts every new design from its class's row.
#include "core/weapon_classes.h"

#include "core/cp1252.h"
#include "core/weapon_design.h"

#include <cassert>

namespace {

// Texts in UTF-8; seedDesign and the data sheet turn them into code page 1252.
constexpr ClassTemplate classTable[weaponClassCount] = {
    // class, menu id, class name, caliber dialog,
    // legality, cost, top, barrel, under, grip, stock, weight, conceal, modes, rating, time, street index
    {WeaponClass::HoldOut, 102, "Hold Out", "CALHO",
     "civ", 10, "NA", "NA", "NA", "NA", "NA", 0.5, 8, "EM", 2, 1, 0.75},
    {WeaponClass::LightPistol, 103, "Leichte Pistole", "CALLP",
     "civ", 25, "free", "free", "free", "free", "NA", 1.0, 6, "HM", 3, 1, 0.8},
    {WeaponClass::AutomaticPistol, 104, "Automatik Pistole", "",
     "sec", 85, "free", "free", "free", "free", "NA", 3.0, 5, "HM/SM", 5, 3, 2.0},
    {WeaponClass::HeavyPistol, 105, "Schwere Pistole", "CALHP",
     "civ", 35, "free", "free", "free", "free", "NA", 1.5, 5, "HM", 4, 2, 1.0},
    {WeaponClass::SubmachineGun, 106, "Maschinenpistole", "CALSMG",
     "sec", 65, "free", "free", "free", "free", "free", 3.0, 4, "HM/SM", 4, 2, 1.0},
    {WeaponClass::Shotgun, 107, "Shotgun", "CALSH",
     "civ", 65, "free", "free", "NA", "NA", "NA", 4.0, 2, "HM", 3, 2, 1.0},
    {WeaponClass::SportingRifle, 108, "Sportgewehr", "CALSR",
     "civ", 75, "free", "free", "free", "free", "free", 3.0, 2, "HM", 3, 2, 1.0},
    {WeaponClass::SniperRifle, 109, "Scharfschützengewehr", "CALSN",
     "sec", 400, "free", "free", "free", "free", "free", 5.0, 0, "HM", 12, 7, 4.0},
    {WeaponClass::AssaultRifle, 110, "Sturmgewehr", "CALAR",
     "mil", 80, "free", "free", "free", "free", "free", 5.0, 2, "HM/SM/AM", 5, 3, 2.0},
};

// The automatic pistol has no caliber dialog; its caliber comes with the template.
constexpr const char *automaticPistolCaliber = "9mm -> 6L";
constexpr int automaticPistolAmmo = 35;

} // namespace

const ClassTemplate &classTemplate(int weaponClass)
{
    assert(weaponClass >= 1 && weaponClass <= weaponClassCount);
    return classTable[weaponClass - 1];
}

int weaponClassOfCommand(int commandId)
{
    for (const ClassTemplate &row : classTable)
        if (row.menuId == commandId)
            return static_cast<int>(row.weaponClass);
    return 0;
}

void seedDesign(int weaponClass)
{
    const ClassTemplate &row = classTemplate(weaponClass);
    WeaponDesign &d = weaponDesign;

    d.extras = "";
    d.weaponClass = weaponClass;
    d.legality = toCp1252(row.legality);
    d.designCost = static_cast<std::int16_t>(row.designCost);
    d.slotTop = toCp1252(row.slotTop);
    d.slotBarrel = toCp1252(row.slotBarrel);
    d.slotUnder = toCp1252(row.slotUnder);
    d.slotGrip = toCp1252(row.slotGrip);
    d.slotStock = toCp1252(row.slotStock);
    d.weight = row.weight;
    d.concealability = row.concealability;
    d.fireModes = toCp1252(row.fireModes);
    d.availabilityRating = row.availabilityRating;
    d.availabilityTime = row.availabilityTime;
    d.streetIndex = row.streetIndex;

    // A new design starts clean: no caliber or market factor of the previous design carries over, so a
    // cancelled caliber dialog or an untouched final-modifiers dialog shows nothing stale on the sheet.
    d.costFactor = 1.0;
    if (row.weaponClass == WeaponClass::AutomaticPistol) {
        d.caliber = toCp1252(automaticPistolCaliber);
        d.ammoCapacity = automaticPistolAmmo;
    } else {
        d.caliber = "";
        d.ammoCapacity = 0;
    }
}
