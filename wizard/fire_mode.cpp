// wizard/fire_mode.cpp: the fire modes of the weapon (FIREMODE), which depend on its class, and its
// firing mechanism (FIREMETHOD), which only moves the design cost.
#include "wizard/wizard.h"

#include "core/weapon_classes.h"
#include "core/weapon_design.h"
#include "resources/resource_ids.h"

static void applyFireMode(Handle dialog)
{
    WeaponDesign &d = weaponDesign;
    using enum WeaponClass;

    // The base mode replaces the whole text; single shot is not offered to classes 3, 5 and 8.
    if (isChecked(dialog, IDC_FIREMODE_SINGLE)
        && (isClass(HoldOut) || isClass(LightPistol) || isClass(HeavyPistol) || isClass(Shotgun)
            || isClass(SportingRifle) || isClass(AssaultRifle)))
        d.fireModes = "EM";
    if (isChecked(dialog, IDC_FIREMODE_SEMI) && isClass(HoldOut)) {
        d.fireModes = "HM";
        d.designCost += 1;
    }

    // Burst: heavy pistol and shotgun only.
    if (isChecked(dialog, IDC_FIREMODE_BURST)) {
        if (isClass(HeavyPistol)) {
            d.fireModes.append("/SM");
            d.designCost += 10;
            raiseLegality("sec");
        } else if (isClass(Shotgun)) {
            d.fireModes.append("/SM");
            d.designCost += 20;
            raiseLegality("sec");
        }
    }

    // Full automatic: automatic pistol and submachine gun only.
    if (isChecked(dialog, IDC_FIREMODE_AUTO)) {
        if (isClass(AutomaticPistol)) {
            d.fireModes.append("/AM");
            d.designCost += 15;
            raiseLegality("mil");
        } else if (isClass(SubmachineGun)) {
            d.fireModes.append("/AM");
            d.designCost += 5;
            raiseLegality("mil");
        }
    }
}

bool FireModeDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyFireMode);
}

// "Recoil Operated", the standard, is never read.
static void applyFireMethod(Handle dialog)
{
    WeaponDesign &d = weaponDesign;
    if (isChecked(dialog, IDC_METHOD_BLOWBACK))
        d.designCost -= 10;
    if (isChecked(dialog, IDC_METHOD_DELAYED))
        d.designCost -= 5;
    if (isChecked(dialog, IDC_METHOD_GAS))
        d.designCost += 5;
}

bool FireMethodDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyFireMethod);
}
