// wizard/targeting_security.cpp: smartgun link, biometric lock and transponder (TARGSEC), the eighth
// dialog of the feature chain. "SGV" in the slot texts is the smartgun link.
#include "wizard/wizard.h"

#include "core/weapon_design.h"
#include "resources/resource_ids.h"

#include <string_view>

namespace {

// An external link goes on top when the user chose "Aufsatz" and the top is free, else under the
// barrel when that is free, else nowhere.
void placeExternalLink(Handle dialog, std::string_view text)
{
    WeaponDesign &d = weaponDesign;
    if (d.slotTop == "free" && isChecked(dialog, IDC_SECURITY_PLACE_TOP))
        d.slotTop = text;
    else if (d.slotUnder == "free")
        d.slotUnder = text;
}

bool externalMountFree()
{
    return weaponDesign.slotTop == "free" || weaponDesign.slotUnder == "free";
}

void applyTargetingSecurity(Handle dialog)
{
    WeaponDesign &d = weaponDesign;

    // Smartgun link: its level and mounting count only while the link itself is ticked. The external
    // link is charged as soon as top or under is free, even when the chosen place then takes nothing.
    if (isChecked(dialog, IDC_SECURITY_SMARTGUN)) {
        raiseLegality("sec");
        if (isChecked(dialog, IDC_SECURITY_LEVEL_1)) {
            if (d.slotGrip == "free" && isChecked(dialog, IDC_SECURITY_INTERNAL)) {
                d.designCost += 10;
                d.weight += 0.5;
                d.slotGrip = "interne SGV 1";
            }
            if (externalMountFree() && isChecked(dialog, IDC_SECURITY_EXTERNAL)) {
                d.designCost += 10;
                d.weight += 0.5;
                d.concealability -= 2;
                placeExternalLink(dialog, "externe SGV 1");
            }
        }
        if (isChecked(dialog, IDC_SECURITY_LEVEL_2)) {
            if (d.slotGrip == "free" && isChecked(dialog, IDC_SECURITY_INTERNAL)) {
                d.designCost += 25;
                d.weight += 0.5;
                d.slotGrip = "interne SGV 2";
            }
            if (externalMountFree() && isChecked(dialog, IDC_SECURITY_EXTERNAL)) {
                d.concealability -= 2;   // the level 2 external link costs nothing and weighs nothing
                placeExternalLink(dialog, "externe SGV 2");
            }
        }
    }

    // Biometric lock in the grip, which an internal link above may already hold.
    if (d.slotGrip == "free" && isChecked(dialog, IDC_SECURITY_BIOMETRIC)) {
        if (isChecked(dialog, IDC_SECURITY_IMPROVED)) {
            raiseLegality("mil");
            d.designCost += 350;
            d.weight += 0.15;
            d.slotGrip = "verbesserte Biometrisches Sicherheitssystem";
        } else {
            raiseLegality("sec");
            d.designCost += 200;
            d.weight += 0.1;
            d.slotGrip = "Biometrisches Sicherheitssystem";
        }
    }

    if (isChecked(dialog, IDC_SECURITY_TRANSPONDER)) {
        d.designCost += 75;
        d.weight += 0.05;
        d.extras.append(" Transponder gesichert; ");
    }
}

} // namespace

bool TargetingSecurityDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyTargetingSecurity);
}
