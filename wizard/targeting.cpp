// wizard/targeting.cpp: the under-mounted laser pointer and the one top-mounted targeting device
// (TARGETING), the ninth dialog of the feature chain. Only the answer "Ja" installs anything.
#include "wizard/wizard.h"

#include "core/cp1252.h"
#include "core/weapon_design.h"
#include "resources/resource_ids.h"

#include <string>

namespace {

struct TopDevice {
    int id;
    const char *name;   // UTF-8
    int cost;
    double weight;
    int concealability;
};

// In the order they are read.
const TopDevice topDevices[] = {
    {IDC_TARGET_TOP_LASER, "Laser Pointer", 20, 0.2, 1},
    {IDC_TARGET_AMPLIFIER, "Restlichtverstärker", 70, 0.25, 2},
    {IDC_TARGET_THERMAL, "Thermografisch ZEF", 70, 0.25, 2},
};

void applyTargeting(Handle dialog)
{
    WeaponDesign &d = weaponDesign;
    if (!isChecked(dialog, IDC_TARGET_YES))   // "Nein" and no answer alike
        return;

    if (isChecked(dialog, IDC_TARGET_UNDER_LASER) && d.slotUnder == "free") {
        d.slotUnder = "Laser Pointer";
        d.designCost += 20;
        d.weight += 0.2;
        d.concealability -= 1;
        raiseLegality("sec");
    }

    // The top is tested once, before the devices are read.
    if (d.slotTop == "free") {
        for (const TopDevice &device : topDevices) {
            if (!isChecked(dialog, device.id))
                continue;
            d.slotTop = toCp1252(device.name);
            d.designCost += device.cost;
            d.weight += device.weight;
            d.concealability -= device.concealability;
            raiseLegality("sec");
        }
    }
}

} // namespace

bool TargetingDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyTargeting);
}
