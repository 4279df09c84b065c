// The caliber dialogs: every row of the eight dialogs stores its caliber text, rounds and cost change,
// and OK without a choice or Cancel leaves the design as seeding left it.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

using namespace wizardtest;

namespace {

using CaliberTest = WizardTest;

} // namespace

TEST_F(CaliberTest, EveryRowOfTheEightDialogsStoresItsCaliberRoundsAndCost)
{
    // The class and the template of a row belong together. Class 3 has no rows, since the chain
    // opens no caliber dialog for it.
    struct Row {
        const char *name;
        int weaponClass;
        const char *templateName;
        // The same ids serve all eight templates and mean something else in each: IDC_CALIBER_1 is
        // .22 for the hold out but .50 for the sniper rifle.
        int id;
        // The text is compared as stored, with a point as the decimal mark, even where the row's
        // name has a comma.
        const char *caliber;
        int rounds;
        int designCost;   // the template's cost with the row's change
    } rows[] = {
        {"hold out .22", 1, "CALHO", IDC_CALIBER_1, ".22 -> 4L", 4, 0},
        {"hold out 9 mm", 1, "CALHO", IDC_CALIBER_2, "9mm -> 5L", 4, 10},
        {"hold out .40", 1, "CALHO", IDC_CALIBER_3, ".40 -> 4M", 2, 15},
        {"hold out .44", 1, "CALHO", IDC_CALIBER_4, ".44 -> 5M", 2, 15},
        {"hold out .45", 1, "CALHO", IDC_CALIBER_5, ".45 -> 5M", 2, 15},
        {"hold out .50", 1, "CALHO", IDC_CALIBER_6, ".50 -> 6M", 1, 17},
        {"light pistol .22", 2, "CALLP", IDC_CALIBER_1, ".22 -> 5L", 15, 20},
        {"light pistol .38", 2, "CALLP", IDC_CALIBER_2, ".38 -> 6L", 10, 25},
        {"light pistol 9mm", 2, "CALLP", IDC_CALIBER_3, "9mm -> 6L", 12, 25},
        {"heavy pistol .357", 4, "CALHP", IDC_CALIBER_1, ".357 -> 8M", 10, 36},
        {"heavy pistol .40", 4, "CALHP", IDC_CALIBER_2, ".40 -> 9M", 10, 35},
        {"heavy pistol 10mm", 4, "CALHP", IDC_CALIBER_3, "10mm -> 9M", 10, 35},
        {"heavy pistol .44", 4, "CALHP", IDC_CALIBER_4, ".44 -> 9M", 8, 37},
        {"heavy pistol .45", 4, "CALHP", IDC_CALIBER_5, ".45 -> 9M", 8, 37},
        {"heavy pistol .50", 4, "CALHP", IDC_CALIBER_6, ".50 -> 10M", 6, 40},
        {"submachine gun 9mm", 5, "CALSMG", IDC_CALIBER_1, "9mm -> 6M", 20, 65},
        {"submachine gun 10mm", 5, "CALSMG", IDC_CALIBER_2, "10mm -> 7M", 15, 70},
        {"submachine gun .45", 5, "CALSMG", IDC_CALIBER_3, ".45 -> 8M", 10, 70},
        {"shotgun 10 gauge", 6, "CALSH", IDC_CALIBER_1, "10gauge -> 11S", 8, 75},
        {"shotgun 12 gauge", 6, "CALSH", IDC_CALIBER_2, "12gauge -> 10S", 8, 65},
        {"shotgun 16 gauge", 6, "CALSH", IDC_CALIBER_3, "16gauge -> 9S", 8, 60},
        {"sporting rifle .30-06", 7, "CALSR", IDC_CALIBER_1, ".30-06 -> 7S", 5, 75},
        {"sporting rifle .308", 7, "CALSR", IDC_CALIBER_2, ".308 -> 8S", 8, 85},
        {"sporting rifle 7.62mm", 7, "CALSR", IDC_CALIBER_3, "7.62mm -> 9S", 5, 80},
        {"sniper rifle .50", 8, "CALSN", IDC_CALIBER_1, ".50 -> 14T", 8, 420},
        {"sniper rifle 5,56mm", 8, "CALSN", IDC_CALIBER_2, "5.56mm -> 10M", 10, 390},
        {"sniper rifle 7,62mm", 8, "CALSN", IDC_CALIBER_3, "7.62mm -> 14S", 10, 400},
        {"assault rifle .308", 9, "CALAR", IDC_CALIBER_1, ".308 -> 8S", 20, 100},
        {"assault rifle 5.56mm", 9, "CALAR", IDC_CALIBER_2, "5.56mm -> 8M", 20, 80},
        {"assault rifle 7.62mm", 9, "CALAR", IDC_CALIBER_3, "7.62mm -> 9M", 20, 85},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(row.weaponClass);
        // One dialog procedure handles the eight templates. The lambda captures its row, and the
        // three fields it sets are the only ones that a caliber may change.
        expectDialogChanges(ok(row.templateName, {row.id}), CaliberDialog, [&row](WeaponDesign &d) {
            d.caliber = row.caliber;
            // The rounds replace the seeded capacity and are not added to it. The ammunition
            // dialogs later in the chain start from this value.
            d.ammoCapacity = row.rounds;
            // The table gives the resulting cost, not the difference. On the assault rifle, whose
            // template costs 80, the .308 ends at 100 and the 5.56mm leaves the cost as it was.
            d.designCost = static_cast<std::int16_t>(row.designCost);
        });
    }
}

TEST_F(CaliberTest, OnlyTheLastChosenCaliberCounts)
{
    seedDesign(1);
    // The .50 is chosen first and then given up for the .22. Had it counted, the design would have
    // 1 round and a cost of 17; had both counted, the cost could not be the .22's own 0. So the
    // rules have to wait for OK and look at the final choice, not act on clicks.
    expectDialogChanges(ok("CALHO", {IDC_CALIBER_6, IDC_CALIBER_1}), CaliberDialog, [](WeaponDesign &d) {
        d.caliber = ".22 -> 4L";
        d.ammoCapacity = 4;
        d.designCost = 0;
    });
}

TEST_F(CaliberTest, NoChoiceOrCancelLeavesTheDesignAsSeeded)
{
    struct Row {
        const char *name;
        DialogStep step;   // OK must leave continueWizard set, Cancel cleared
    } rows[] = {
        {"OK without a choice", ok("CALHP")},
        {"Cancel after choosing", {"CALHP", {IDC_CALIBER_6}, {}, true}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        // Class 4 is the heavy pistol, the class that CALHP belongs to.
        seedDesign(4);
        expectDialogChanges(row.step, CaliberDialog, nothing);
    }
}
