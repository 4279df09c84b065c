// The nine weapon classes: their menu commands, data-sheet names, caliber dialogs and seed values, and
// seedDesign, which starts every design from its class's template.
#pragma once

#include <cstdint>

enum class WeaponClass : std::uint8_t {
    HoldOut = 1,
    LightPistol,
    AutomaticPistol,
    HeavyPistol,
    SubmachineGun,
    Shotgun,
    SportingRifle,
    SniperRifle,
    AssaultRifle,
};

inline constexpr int weaponClassCount = 9;

// One row of the class table. Texts are UTF-8 as in the source; they reach the record through toCp1252.
struct ClassTemplate {
    WeaponClass weaponClass;
    int menuId;                   // the command of its item in the menu "Neue &Waffe"
    const char *className;        // printed on the data sheet
    const char *caliberTemplate;  // dialog template name, "" for the automatic pistol
    const char *legality;
    int designCost;
    const char *slotTop;
    const char *slotBarrel;
    const char *slotUnder;
    const char *slotGrip;
    const char *slotStock;
    double weight;
    int concealability;
    const char *fireModes;
    int availabilityRating;
    int availabilityTime;
    double streetIndex;
};

// The template of class 1 to 9. A number outside 1 to 9 is a programming error (asserted).
const ClassTemplate &classTemplate(int weaponClass);

// The class (1 to 9) whose menu item sends this command id; 0 for any other id.
int weaponClassOfCommand(int commandId);

// Starts a new design of class 1 to 9: empties extras, then stores the class's seed values. Also sets
// costFactor to 1.0 and, for every class but the automatic pistol, clears caliber and ammoCapacity, so
// nothing of the previous design reaches the new data sheet.
void seedDesign(int weaponClass);
