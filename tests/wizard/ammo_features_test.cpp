// AMMOFEATURES: fewer or more rounds than the caliber gives, the cost per started block of five, and the
// weight and concealability thresholds at twice and one and a half times the starting capacity.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

using namespace wizardtest;

namespace {

using AmmoFeaturesTest = WizardTest;

} // namespace

// Both thresholds are strict and compare the typed count with the starting capacity, not with the
// new one. From 20 rounds, a count of 30 stays under the first step and 31 takes it; 40 stays
// under the second and 41 takes it. With more rounds the first step takes 1 concealability, and
// the second takes 2 further and adds a kilogram. With fewer rounds the same amounts go the other
// way.
TEST_F(AmmoFeaturesTest, ChangesCapacityCostWeightAndConcealabilityByTheCount)
{
    // A sporting rifle: designCost 75, weight 3.0, concealability 2 from its template.
    struct Row {
        const char *name;
        int capacity;           // at the start
        int option;             // 0: no radio button chosen
        const char *typed;      // "" leaves the field empty
        int ammoCapacity;
        // The typed count sets the cost, at 5 per started block: 12 rounds are three blocks, so 75
        // + 15 = 90, and 31 rounds start a seventh, so 110. Removing rounds costs as much as
        // adding them, even for rounds that are not there: less 25 of 20 still adds 25.
        int designCost;
        double weight;
        int concealability;
    } rows[] = {
        {"more 12", 20, IDC_AMMO_MORE, "12", 32, 90, 3.0, 2},
        {"more 31: above one and a half times", 20, IDC_AMMO_MORE, "31", 51, 110, 3.0, 1},
        {"more 30: exactly one and a half times", 20, IDC_AMMO_MORE, "30", 50, 105, 3.0, 2},
        {"more 41: above twice as well", 20, IDC_AMMO_MORE, "41", 61, 120, 4.0, 255},
        {"more 40: exactly twice", 20, IDC_AMMO_MORE, "40", 60, 115, 3.0, 1},
        {"more wraps the capacity at 256", 250, IDC_AMMO_MORE, "12", 6, 90, 3.0, 2},
        {"more reads two characters: 120 is 12", 20, IDC_AMMO_MORE, "120", 32, 90, 3.0, 2},
        {"one round is a started block", 20, IDC_AMMO_MORE, "1", 21, 80, 3.0, 2},
        {"less 20: all of it", 20, IDC_AMMO_LESS, "20", 0, 95, 3.0, 2},
        {"less 25: more than there is", 20, IDC_AMMO_LESS, "25", 0, 100, 3.0, 2},
        {"less 30: exactly one and a half times", 20, IDC_AMMO_LESS, "30", 0, 105, 3.0, 2},
        {"less 31: above one and a half times", 20, IDC_AMMO_LESS, "31", 0, 110, 3.0, 3},
        {"less 40 of 20: exactly twice", 20, IDC_AMMO_LESS, "40", 0, 115, 3.0, 3},
        {"less 41 of 20: above twice", 20, IDC_AMMO_LESS, "41", 0, 120, 2.0, 5},
        {"less 99 of 4: above twice", 4, IDC_AMMO_LESS, "99", 0, 175, 2.0, 5},
        {"less 3 of 20", 20, IDC_AMMO_LESS, "3", 17, 80, 3.0, 2},
        {"no change, the standard, is never read", 20, IDC_AMMO_NO_CHANGE, "12", 20, 75, 3.0, 2},
        {"a count without an option", 20, 0, "12", 20, 75, 3.0, 2},
        {"more with an empty count", 20, IDC_AMMO_MORE, "", 20, 75, 3.0, 2},
        {"more with a count that is no number", 20, IDC_AMMO_MORE, "x", 20, 75, 3.0, 2},
        {"more with a negative count counts as 0", 20, IDC_AMMO_MORE, "-3", 20, 75, 3.0, 2},
        {"less with a negative count counts as 0", 20, IDC_AMMO_LESS, "-9", 20, 75, 3.0, 2},
        {"less from an empty capacity", 0, IDC_AMMO_LESS, "5", 0, 80, 2.0, 5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(7);
        // Set after seeding and before the dialog runs, because the thresholds are measured
        // against this value. With 0 here, a count of 5 is already more than twice the capacity,
        // which is why that row loses a kilogram.
        weaponDesign.ammoCapacity = row.capacity;

        std::vector<int> clicks;
        if (row.option != 0)
            clicks.push_back(row.option);
        std::vector<Typed> typed;
        if (row.typed[0] != '\0')
            typed.push_back({IDC_AMMO_COUNT, row.typed});
        expectDialogChanges(ok("AMMOFEATURES", clicks, typed), AmmoFeaturesDialog, [&row](WeaponDesign &d) {
            d.ammoCapacity = row.ammoCapacity;
            d.designCost = static_cast<std::int16_t>(row.designCost);
            d.weight = row.weight;
            d.concealability = row.concealability;
        });
    }
}

TEST_F(AmmoFeaturesTest, ConcealabilityZeroWrapsWhenMuchMoreIsAdded)
{
    seedDesign(8);   // concealability 0, 5.0 kg
    weaponDesign.ammoCapacity = 10;
    expectDialogChanges(ok("AMMOFEATURES", {IDC_AMMO_MORE}, {{IDC_AMMO_COUNT, "21"}}), AmmoFeaturesDialog,
                        [](WeaponDesign &d) {
                            // The count of 21 passes both 15 and 20, so 1 and then 2 are taken
                            // from 0, and the byte ends at 256 - 3 = 253.
                            d.concealability = 253;
                            d.ammoCapacity = 31;
                            d.weight = 6.0;
                            d.designCost += 25;   // five started blocks of five
                        });
}

TEST_F(AmmoFeaturesTest, CancelChangesNothing)
{
    seedDesign(7);
    weaponDesign.ammoCapacity = 20;
    // The last field, true, ends the step with Cancel. On OK a count of 41 passes both thresholds,
    // so an unchanged design shows that the rules did not run.
    expectDialogChanges({"AMMOFEATURES", {IDC_AMMO_MORE}, {{IDC_AMMO_COUNT, "41"}}, true}, AmmoFeaturesDialog,
                        nothing);
}
