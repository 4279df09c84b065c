// FIREARMFEATURES: blocked mounts, construction method, weight reduction and compact design, applied
// in their order on OK, driven through the real dialog.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

using namespace wizardtest;

namespace {

using FirearmFeaturesTest = WizardTest;

} // namespace

TEST_F(FirearmFeaturesTest, AppliesEachChoiceInOrder)
{
    // Used on two classes: a sporting rifle gets "NA" in all five slots, while a hold out has it
    // there already and must come out unchanged.
    const std::vector<int> allMounts = {IDC_FIREARM_TOP, IDC_FIREARM_BARREL, IDC_FIREARM_GRIP,
                                        IDC_FIREARM_STOCK, IDC_FIREARM_UNDER};
    struct Row {
        const char *name;
        int weaponClass;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*prepare)(WeaponDesign &);   // the design before the dialog, after seeding
        std::vector<int> clicks;
        std::vector<Typed> typed;
        // Applied to the prepared record, so a field not mentioned must stay as it was. The
        // numbers below build on the seeded values; a sporting rifle starts with cost 75, weight
        // 3.0, concealability 2 and civ.
        void (*change)(WeaponDesign &);    // what OK should do to it
    } rows[] = {
        {"all mounts on a hold out whose slots are NA already", 1, nothing, allMounts, {}, nothing},
        {"all mounts on a sporting rifle", 7, nothing, allMounts, {},
         [](WeaponDesign &d) { d.slotTop = d.slotBarrel = d.slotGrip = d.slotStock = d.slotUnder = "NA"; }},
        {"each mount box blocks its own slot", 2, nothing, {IDC_FIREARM_GRIP, IDC_FIREARM_UNDER}, {},
         [](WeaponDesign &d) { d.slotGrip = d.slotUnder = "NA"; }},
        {"an occupied slot stays occupied", 7, [](WeaponDesign &d) { d.slotTop = "Laser Pointer"; },
         {IDC_FIREARM_TOP, IDC_FIREARM_BARREL}, {}, [](WeaponDesign &d) { d.slotBarrel = "NA"; }},
        {"composite, the standard, changes nothing", 4, nothing, {IDC_FIREARM_COMPOSITE}, {}, nothing},
        {"steel", 4, nothing, {IDC_FIREARM_STEEL}, {},
         [](WeaponDesign &d) {
             // Steel takes 5 off the seeded cost of 35 and makes the weapon 5 percent heavier.
             d.designCost = 30;
             d.weight = 1.5 * 1.05;
             d.extras = "Stahlkonstruktion; ";
         }},
        {"polymer raises civ to sec", 7, nothing, {IDC_FIREARM_POLYMER}, {},
         [](WeaponDesign &d) {
             // Polymer adds 20 to the cost and 1 to concealability. Legality only moves up: civ
             // becomes sec here, and the mil of the next row stays.
             d.designCost = 95;
             d.weight = 3.0 * 0.96;
             d.concealability = 3;
             d.extras = "Polymehr(2)Konstruktion; ";
             d.legality = "sec";
         }},
        {"polymer leaves mil", 9, nothing, {IDC_FIREARM_POLYMER}, {},
         [](WeaponDesign &d) {
             d.designCost = 100;
             d.weight = 5.0 * 0.96;
             d.concealability = 3;
             d.extras = "Polymehr(2)Konstruktion; ";
         }},
        {"ceramic raises civ to mil", 2, nothing, {IDC_FIREARM_CERAMIC}, {},
         [](WeaponDesign &d) {
             d.designCost = 65;
             d.weight = 1.0 * 0.9;
             d.concealability = 8;
             d.extras = "Keramik(2)Konstruktion; ";
             d.legality = "mil";
         }},
        {"ceramic first, then weight reduction 3", 7, [](WeaponDesign &d) { d.weight = 2.0; },
         {IDC_FIREARM_CERAMIC, IDC_FIREARM_WEIGHT}, {{IDC_FIREARM_WEIGHT_LEVEL, "3"}},
         [](WeaponDesign &d) {
             // The seeded 75, plus 40 for ceramic, plus 2 for each of the three levels of weight
             // reduction.
             d.designCost = 75 + 40 + 6;
             // The order shows in the result: 2.0 * 0.9 - 0.3 = 1.5, whereas reducing first would
             // give (2.0 - 0.3) * 0.9 = 1.53.
             d.weight = 2.0 * 0.9 - 3 * 0.1;
             d.concealability = 4;
             d.extras = "Keramik(2)Konstruktion; ";
             d.legality = "mil";
         }},
        {"weight reduction reads one character: 12 is 1", 7, nothing, {IDC_FIREARM_WEIGHT},
         {{IDC_FIREARM_WEIGHT_LEVEL, "12"}},
         [](WeaponDesign &d) {
             // Only the "1" of "12" counts, so the cost rises by 2 and the weight falls by 0.1.
             d.designCost = 77;
             d.weight = 3.0 - 0.1;
         }},
        {"weight reduction has no lower bound", 1, nothing, {IDC_FIREARM_WEIGHT},
         {{IDC_FIREARM_WEIGHT_LEVEL, "5"}},
         [](WeaponDesign &d) {
             d.designCost = 20;
             // Level 5 takes away the hold out's whole 0.5, and no minimum weight steps in. Level
             // 6 in the next row is out of range and is ignored, not reduced to 5.
             d.weight = 0.5 - 5 * 0.1;
         }},
        {"weight reduction level 6 is skipped", 7, nothing, {IDC_FIREARM_WEIGHT},
         {{IDC_FIREARM_WEIGHT_LEVEL, "6"}}, nothing},
        {"a level without its box is ignored", 7, nothing, {},
         {{IDC_FIREARM_WEIGHT_LEVEL, "3"}, {IDC_FIREARM_COMPACT_LEVEL, "3"}}, nothing},
        {"compact design level 1", 7, nothing, {IDC_FIREARM_COMPACT}, {{IDC_FIREARM_COMPACT_LEVEL, "1"}},
         [](WeaponDesign &d) {
             // Compact design costs 5 per level. Concealability gains half the level, rounded up:
             // 1 for level 1, 2 for level 4 and 3 for level 5.
             d.designCost = 80;
             d.concealability = 3;
         }},
        {"compact design level 4", 7, nothing, {IDC_FIREARM_COMPACT}, {{IDC_FIREARM_COMPACT_LEVEL, "4"}},
         [](WeaponDesign &d) {
             d.designCost = 95;
             d.concealability = 4;
         }},
        {"compact design level 5", 7, nothing, {IDC_FIREARM_COMPACT}, {{IDC_FIREARM_COMPACT_LEVEL, "5"}},
         [](WeaponDesign &d) {
             d.designCost = 100;
             d.concealability = 5;
         }},
        {"compact design with an empty level", 7, nothing, {IDC_FIREARM_COMPACT}, {}, nothing},
        {"compact design level 9 is skipped", 7, nothing, {IDC_FIREARM_COMPACT},
         {{IDC_FIREARM_COMPACT_LEVEL, "9"}}, nothing},
        {"notes are appended to what extras holds", 7, [](WeaponDesign &d) { d.extras = "SOTA; "; },
         {IDC_FIREARM_STEEL}, {},
         [](WeaponDesign &d) {
             d.designCost = 70;
             d.weight = 3.0 * 1.05;
             d.extras = "SOTA; Stahlkonstruktion; ";
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(row.weaponClass);
        // Runs after seeding, so that a row can replace a seeded value, such as the weight of 2.0
        // in the ceramic row.
        row.prepare(weaponDesign);
        expectDialogChanges(ok("FIREARMFEATURES", row.clicks, row.typed), FirearmFeaturesDialog, row.change);
    }
}

TEST_F(FirearmFeaturesTest, CancelChangesNothing)
{
    seedDesign(7);
    // With OK these choices would block the top slot and change cost, weight, concealability,
    // extras and legality, so a partly applied Cancel can't go unnoticed.
    expectDialogChanges({"FIREARMFEATURES", {IDC_FIREARM_TOP, IDC_FIREARM_CERAMIC, IDC_FIREARM_WEIGHT},
                         {{IDC_FIREARM_WEIGHT_LEVEL, "3"}}, true},
                        FirearmFeaturesDialog, nothing);
}
