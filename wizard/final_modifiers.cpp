// wizard/final_modifiers.cpp: the market modifiers of the finished weapon and the two availability
// clamps (FINALWEPMODI), the last dialog of the feature chain and the only one that sets costFactor.
#include "wizard/wizard.h"

#include "core/weapon_design.h"
#include "resources/resource_ids.h"

namespace {

// Rating and time are 8-bit: each product is formed in int from the stored value, divided where the rule
// divides, and only then stored, which keeps its low 8 bits.
void applyFinalModifiers(Handle dialog)
{
    WeaponDesign &d = weaponDesign;
    if (isChecked(dialog, IDC_FINAL_SOTA)) {
        d.costFactor = 3.0;
        d.availabilityRating = 3 * d.availabilityRating;
        d.availabilityTime = 2 * d.availabilityTime;
        d.streetIndex *= 2.0;
        d.extras.append("SOTA; ");
    }
    if (isChecked(dialog, IDC_FINAL_NEARLY_SOTA)) {
        d.costFactor = 0.65;
        d.availabilityRating = (3 * d.availabilityRating) / 4;
        d.availabilityTime = (4 * d.availabilityTime) / 5;
        d.streetIndex *= 1.0;
    }
    if (isChecked(dialog, IDC_FINAL_FLOODED)) {
        d.costFactor = 3.0;
        d.availabilityRating = (4 * d.availabilityRating) / 5;
        d.availabilityTime = (3 * d.availabilityTime) / 4;
        d.streetIndex *= 0.75;
    }
    if (isChecked(dialog, IDC_FINAL_BRAND)) {
        if (d.legality == "mil") {
            d.costFactor = 1.5;
            d.availabilityTime = (3 * d.availabilityTime) / 2;
            d.streetIndex *= 2.0;
        } else {
            d.costFactor = 0.8;
            d.availabilityTime = (4 * d.availabilityTime) / 5;
            d.streetIndex *= 0.5;
        }
        d.extras.append("Markenname; ");
    }
    if (isChecked(dialog, IDC_FINAL_IMITATION)) {
        d.costFactor = 0.6;
        d.availabilityRating = d.availabilityRating / 2;
        d.availabilityTime = (3 * d.availabilityTime) / 4;
        d.streetIndex *= 0.6;
    }

    // On every OK, with or without a modifier.
    if (d.availabilityRating < 2)
        d.availabilityRating = 2;
    if (d.availabilityTime == 0)
        d.availabilityTime = 1;
}

} // namespace

bool FinalModifiersDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyFinalModifiers);
}
