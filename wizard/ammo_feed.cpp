// wizard/ammo_feed.cpp: where the ammunition enters the weapon (AMMOFEED) and what holds it (AMMOLOAD):
// clip, magazine, drum, break action or revolver cylinder, each for the classes that have it.
#include "wizard/wizard.h"

#include "core/cp1252.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"
#include "resources/resource_ids.h"

#include <cstdint>
#include <string>

// Submachine gun and the three rifles: the classes that feed from elsewhere than the grip.
static bool feedsFreely()
{
    using enum WeaponClass;
    return isClass(SubmachineGun) || isClass(SportingRifle) || isClass(SniperRifle) || isClass(AssaultRifle);
}

// "Standart" is never read.
static void applyAmmoFeed(Handle dialog)
{
    WeaponDesign &d = weaponDesign;
    if (isChecked(dialog, IDC_FEED_REVERSED) && feedsFreely()) {
        d.designCost += 15;
        d.weight *= 0.95;
        d.concealability += 1;
    }
    if (isChecked(dialog, IDC_FEED_TOP) && feedsFreely()) {
        d.designCost += 5;
        d.concealability -= 1;
    }
    if (isChecked(dialog, IDC_FEED_BELT) && isClass(WeaponClass::SniperRifle))
        d.designCost += 10;
}

bool AmmoFeedDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyAmmoFeed);
}

// Magazines and cylinders allow neither burst nor full automatic fire.
static void dropBurstAndAutomatic()
{
    WeaponDesign &d = weaponDesign;
    if (d.fireModes.contains("SM") > 0 || d.fireModes.contains("AM") > 0)
        d.fireModes = "HM";
}

// "Clip (Std)" is never read; it leaves the capacity of the caliber and the ammunition dialog.
static void applyAmmoLoad(Handle dialog)
{
    WeaponDesign &d = weaponDesign;
    using enum WeaponClass;

    if (isChecked(dialog, IDC_LOAD_MAGAZINE)
        && (isClass(Shotgun) || isClass(SportingRifle) || isClass(SniperRifle) || isClass(AssaultRifle))) {
        d.weight += 0.5;
        d.concealability += 1;
        dropBurstAndAutomatic();
        std::int16_t size = readLevel(dialog, IDC_LOAD_MAGAZINE_SIZE, 1);
        if (isClass(Shotgun) && size > 8)
            size = 8;
        else if (!isClass(Shotgun) && size > 12)
            size = 12;
        d.ammoCapacity = size;
    }

    if (isChecked(dialog, IDC_LOAD_DRUM)) {
        d.weight += 2.0;
        d.concealability -= 2;
        std::int16_t level = readLevel(dialog, IDC_LOAD_DRUM_LEVEL, 1);
        if (level > 5)
            level = 5;
        d.designCost += level;
        d.caliber.append(" (Trommel Magazin Level " + std::to_string(level) + ")");
        d.ammoCapacity = 10 * level;
    }

    if (isChecked(dialog, IDC_LOAD_BREAK) && (isClass(Shotgun) || isClass(SportingRifle) || isClass(HoldOut))) {
        std::int16_t barrels = readLevel(dialog, IDC_LOAD_BARRELS, 1);
        d.designCost += 5 * barrels;
        d.weight += barrels * 1.0;
        d.concealability -= barrels;
        d.caliber.append(" (" + std::to_string(barrels) + " Läufe)"_cp);
        d.ammoCapacity = barrels;
    }

    if (isChecked(dialog, IDC_LOAD_REVOLVER)) {
        dropBurstAndAutomatic();
        d.designCost -= 5;
        d.weight += 0.1;
        d.concealability -= 2;
        d.caliber.append(" (Revolver)");
        d.ammoCapacity = 6;
    }
}

bool AmmoLoadDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyAmmoLoad);
}
