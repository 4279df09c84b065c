// wizard/recoil_features.cpp: personal grip, gas vents, internal compensator, shock pads and the internal
// silencer (RECOILFEATURES), the seventh dialog of the feature chain.
#include "wizard/wizard.h"

#include "core/cp1252.h"
#include "core/weapon_design.h"
#include "resources/resource_ids.h"

#include <cstdint>
#include <string>

namespace {

// A level as the user typed it: the first character of its edit field (empty when the field is empty)
// and that character's value, 0 when it is no number. The text goes into the record as it was read.
struct Level {
    std::int16_t value = 0;
    std::string text;
};

Level readLevelWithText(Handle dialog, int id)
{
    char buffer[2] = {};
    int count = GetWindowText(GetDlgItem(dialog, id), buffer, sizeof buffer);
    if (count < 0)
        count = 0;
    Level level;
    level.text.assign(buffer, count > 1 ? 1 : static_cast<std::size_t>(count));
    level.value = levelFromText(level.text.data(), static_cast<int>(level.text.size()));
    return level;
}

// A level above limit becomes limit, with its text.
void capLevel(Level &level, int limit)
{
    if (level.value > limit) {
        level.value = static_cast<std::int16_t>(limit);
        level.text = std::to_string(limit);
    }
}

void applyRecoilFeatures(Handle dialog)
{
    WeaponDesign &d = weaponDesign;

    if (isChecked(dialog, IDC_RECOIL_GRIP)) {
        d.extras.append("Persönlicher Griff: -1 Rückstoß; "_cp);
        d.designCost += 1;
    }

    // The vent level serves both vents: always 1, 2 or 3.
    Level vent = readLevelWithText(dialog, IDC_RECOIL_VENT_LEVEL);
    if (vent.value == 0) {
        vent.value = 1;
        vent.text = "1";
    }
    capLevel(vent, 3);

    if (isChecked(dialog, IDC_RECOIL_VENT) && d.slotBarrel == "free") {
        d.slotBarrel = "Gas Ventil (" + vent.text + ")";
        d.designCost += 25 * vent.value;
        d.weight += vent.value * 0.15;
        if (vent.value == 3)
            d.concealability -= 1;
    }
    if (isChecked(dialog, IDC_RECOIL_IMPROVED_VENT) && d.slotBarrel == "free") {
        d.slotBarrel = "verb. Gas Ventil (" + vent.text + ")";
        d.designCost += 15 * vent.value;
        d.weight += vent.value * 0.15;
        d.concealability -= vent.value - 1;   // 0, 1 or 2 for levels 1, 2 and 3
    }

    // Internal compensator: no lower bound, so an empty or non-numeric level costs nothing and its
    // text stays as read.
    if (isChecked(dialog, IDC_RECOIL_COMPENSATOR)) {
        Level compensator = readLevelWithText(dialog, IDC_RECOIL_COMPENSATOR_LEVEL);
        capLevel(compensator, 5);
        d.extras.append(" Interner Rückstoßkompensator ("_cp + compensator.text + ");");
        d.designCost += 35 * compensator.value;
        d.weight += compensator.value * 0.25;
    }

    // Shock pads: the level is read only once the stock is known to be free.
    if (isChecked(dialog, IDC_RECOIL_SHOCK_PADS) && d.slotStock == "free") {
        Level pads = readLevelWithText(dialog, IDC_RECOIL_SHOCK_LEVEL);
        capLevel(pads, 2);
        d.slotStock = "Shockpolster Level(" + pads.text + ")";
        d.designCost += 5 * pads.value;
        d.weight += pads.value * 0.1;
    }

    // Internal silencer: a vent placed above already holds the barrel.
    if (isChecked(dialog, IDC_RECOIL_SILENCER) && d.slotBarrel == "free") {
        d.slotBarrel = "interner Schalldämpfer"_cp;
        bool automatic = d.fireModes.contains("SM") != 0 || d.fireModes.contains("AM") != 0;
        d.designCost += automatic ? 75 : 50;
        d.weight += 0.15;
        d.concealability -= 1;
        raiseLegality("sec");
    }
}

} // namespace

bool RecoilFeaturesDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyRecoilFeatures);
}
