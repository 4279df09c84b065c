// wizard/ammo_features.cpp: fewer or more rounds than the caliber gives (AMMOFEATURES). Every started
// block of five rounds costs design points; a large change moves weight and concealability.
#include "wizard/wizard.h"

#include "core/weapon_design.h"
#include "resources/resource_ids.h"

#include <cstdint>

// The count typed in the rounds field: two characters at most. A negative count ("-3" can be typed)
// counts as 0, so it changes nothing.
static std::int16_t readCount(Handle dialog)
{
    std::int16_t count = readLevel(dialog, IDC_AMMO_COUNT, 2);
    return count < 0 ? std::int16_t{0} : count;
}

// Each started block of five rounds.
static Byte8 blocksOf(std::int16_t count)
{
    return count / 5 + (count % 5 > 0 ? 1 : 0);
}

static void applyAmmoFeatures(Handle dialog)
{
    WeaponDesign &d = weaponDesign;
    const Byte8 start = d.ammoCapacity;   // the capacity before any change

    // "keine Veränderung", the standard, is never read.
    if (isChecked(dialog, IDC_AMMO_LESS)) {
        std::int16_t count = readCount(dialog);
        Byte8 blocks = blocksOf(count);
        int left = start - count;
        d.ammoCapacity = left <= 0 ? 0 : left;
        d.designCost += 5 * blocks;
        if (2 * start < count) {
            d.weight -= 1.0;
            d.concealability += 2;
        }
        if (count > 1.5 * start)
            d.concealability += 1;
    }
    if (isChecked(dialog, IDC_AMMO_MORE)) {
        std::int16_t count = readCount(dialog);
        Byte8 blocks = blocksOf(count);
        d.ammoCapacity += count;
        d.designCost += 5 * blocks;
        if (2 * start < count) {
            d.weight += 1.0;
            d.concealability -= 2;
        }
        if (count > 1.5 * start)
            d.concealability -= 1;
    }
}

bool AmmoFeaturesDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyAmmoFeatures);
}
