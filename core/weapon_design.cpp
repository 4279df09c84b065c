// The global design record and its two flags, and the legality rule shared by the dialogs that make a
// weapon more restricted.
#include "core/weapon_design.h"

WeaponDesign weaponDesign;
Byte8 continueWizard;
Byte8 exitConfirmed;

// Works on a copy so that "civ" raised to "sec" in the first test can still be raised to "mil" by the
// second in the same call; a legality that is none of the three codes never matches and stays.
void raiseLegality(std::string_view level)
{
    BoundedText<3> working = weaponDesign.legality;
    if (level == "sec" && working == "civ")
        working = level;
    if (level == "mil" && (working == "civ" || working == "sec"))
        working = level;
    weaponDesign.legality = working.view();
}
