// wizard/caliber.cpp: the eight caliber dialogs (CALHO ... CALAR), one procedure for all of them. The
// chosen row sets the caliber text, the rounds per clip or magazine and a change of the design cost.
#include "wizard/wizard.h"

#include "core/weapon_classes.h"
#include "core/weapon_design.h"
#include "resources/resource_ids.h"

#include <cstddef>

namespace {

// One radio button of a caliber dialog and what choosing it stores.
struct CaliberRow {
    int id;
    const char *caliber;   // ASCII only: stored as it stands
    int rounds;
    int costChange;
};

struct CaliberTable {
    WeaponClass weaponClass;   // whose caliber dialog this is
    CaliberRow rows[6];
    std::size_t rowCount;
};

const CaliberTable caliberTables[] = {
    {WeaponClass::HoldOut,
     {{IDC_CALIBER_1, ".22 -> 4L", 4, -10},
      {IDC_CALIBER_2, "9mm -> 5L", 4, 0},
      {IDC_CALIBER_3, ".40 -> 4M", 2, 5},
      {IDC_CALIBER_4, ".44 -> 5M", 2, 5},
      {IDC_CALIBER_5, ".45 -> 5M", 2, 5},
      {IDC_CALIBER_6, ".50 -> 6M", 1, 7}},
     6},
    {WeaponClass::LightPistol,
     {{IDC_CALIBER_1, ".22 -> 5L", 15, -5},
      {IDC_CALIBER_2, ".38 -> 6L", 10, 0},
      {IDC_CALIBER_3, "9mm -> 6L", 12, 0}},
     3},
    {WeaponClass::HeavyPistol,
     {{IDC_CALIBER_1, ".357 -> 8M", 10, 1},
      {IDC_CALIBER_2, ".40 -> 9M", 10, 0},
      {IDC_CALIBER_3, "10mm -> 9M", 10, 0},
      {IDC_CALIBER_4, ".44 -> 9M", 8, 2},
      {IDC_CALIBER_5, ".45 -> 9M", 8, 2},
      {IDC_CALIBER_6, ".50 -> 10M", 6, 5}},
     6},
    {WeaponClass::SubmachineGun,
     {{IDC_CALIBER_1, "9mm -> 6M", 20, 0},
      {IDC_CALIBER_2, "10mm -> 7M", 15, 5},
      {IDC_CALIBER_3, ".45 -> 8M", 10, 5}},
     3},
    {WeaponClass::Shotgun,
     {{IDC_CALIBER_1, "10gauge -> 11S", 8, 10},
      {IDC_CALIBER_2, "12gauge -> 10S", 8, 0},
      {IDC_CALIBER_3, "16gauge -> 9S", 8, -5}},
     3},
    {WeaponClass::SportingRifle,
     {{IDC_CALIBER_1, ".30-06 -> 7S", 5, 0},
      {IDC_CALIBER_2, ".308 -> 8S", 8, 10},
      {IDC_CALIBER_3, "7.62mm -> 9S", 5, 5}},
     3},
    {WeaponClass::SniperRifle,
     {{IDC_CALIBER_1, ".50 -> 14T", 8, 20},
      {IDC_CALIBER_2, "5.56mm -> 10M", 10, -10},
      {IDC_CALIBER_3, "7.62mm -> 14S", 10, 0}},
     3},
    {WeaponClass::AssaultRifle,
     {{IDC_CALIBER_1, ".308 -> 8S", 20, 20},
      {IDC_CALIBER_2, "5.56mm -> 8M", 20, 0},
      {IDC_CALIBER_3, "7.62mm -> 9M", 20, 5}},
     3},
};

// The rows of the caliber dialog of the class just seeded; nullptr for a class without one.
const CaliberTable *caliberTableOf(int weaponClass)
{
    for (const CaliberTable &table : caliberTables) {
        if (static_cast<int>(table.weaponClass) == weaponClass)
            return &table;
    }
    return nullptr;
}

// Every button in id order; the buttons form one group, so at most one of them is chosen.
void applyCaliber(Handle dialog)
{
    WeaponDesign &d = weaponDesign;
    const CaliberTable *table = caliberTableOf(d.weaponClass);
    if (table == nullptr)
        return;
    for (std::size_t i = 0; i < table->rowCount; ++i) {
        const CaliberRow &row = table->rows[i];
        if (isChecked(dialog, row.id)) {
            d.caliber = row.caliber;
            d.ammoCapacity = row.rounds;
            d.designCost += row.costChange;
        }
    }
}

} // namespace

bool CaliberDialog(Handle dialog, unsigned message, WParam wParam, LParam lParam)
{
    return wizardDialog(dialog, message, wParam, lParam, applyCaliber);
}
