// wizard/firearm_features.cpp: blocked mounts, construction method, weight reduction and compact design
// of the frame (FIREARMFEATURES), the first dialog of the feature chain.
#include "wizard/wizard.h"

#include "core/weapon_design.h"
#include "resources/resource_ids.h"

#include <cstdint>

static void blockMount(Handle dialog, int id, BoundedText<50> &slot)
{
    if (isChecked(dialog, id) && slot == "free")   // "NA" or an occupant stays as it is
        slot = "NA";
}

static void applyFirearmFeatures(Handle dialog)
{
    WeaponDesign &d = weaponDesign;

    // Mounts the weapon does not offer, in id order.
    blockMount(dialog, IDC_FIREARM_TOP, d.slotTop);
    blockMount(dialog, IDC_FIREARM_BARREL, d.slotBarrel);
    blockMount(dialog, IDC_FIREARM_GRIP, d.slotGrip);
    blockMount(dialog, IDC_FIREARM_STOCK, d.slotStock);
    blockMount(dialog, IDC_FIREARM_UNDER, d.slotUnder);

    // Construction method; the composite standard is never read.
    if (isChecked(dialog, IDC_FIREARM_STEEL)) {
        d.designCost -= 5;
        d.weight *= 1.05;
        d.extras.append("Stahlkonstruktion; ");
    }
    if (isChecked(dialog, IDC_FIREARM_POLYMER)) {
        d.designCost += 20;
        d.weight *= 0.96;
        d.concealability += 1;
        d.extras.append("Polymehr(2)Konstruktion; ");
        raiseLegality("sec");
    }
    if (isChecked(dialog, IDC_FIREARM_CERAMIC)) {
        d.designCost += 40;
        d.weight *= 0.9;
        d.concealability += 2;
        d.extras.append("Keramik(2)Konstruktion; ");
        raiseLegality("mil");
    }

    // Weight reduction: one character of its level field, levels 6 and up do nothing.
    if (isChecked(dialog, IDC_FIREARM_WEIGHT)) {
        std::int16_t level = readLevel(dialog, IDC_FIREARM_WEIGHT_LEVEL, 1);
        if (level < 6) {
            d.designCost += 2 * level;
            d.weight -= level * 0.1;
        }
    }

    // Compact design: the same level rule; concealability by steps of two levels.
    if (isChecked(dialog, IDC_FIREARM_COMPACT)) {
        std::int16_t level = readLevel(dialog, IDC_FIREARM_COMPACT_LEVEL, 1);
        if (level < 6) {
            d.designCost += 5 * level;
            if (level == 1 || level == 2)
                d.concealability += 1;
            else if (level == 3 || level == 4)
                d.concealability += 2;
            else if (level == 5)
                d.concealability += 3;
        }
    }
}

bool FirearmFeaturesDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyFirearmFeatures);
}
