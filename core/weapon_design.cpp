// The global design record and its two flags, and the legality rule.
#include "core/weapon_design.h"

WeaponDesign weaponDesign;
Byte8 continueWizard;
Byte8 exitConfirmed;
