// FIREMODE and FIREMETHOD: the fire modes each class may take, the costs and legality they bring, and the
// cost of the firing mechanism.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

using namespace wizardtest;

namespace {

using FireModeTest = WizardTest;

} // namespace

TEST_F(FireModeTest, EachOptionTakesEffectOnlyForItsClasses)
{
    // Seeded fire modes: 1 "EM"; 3, 5 "HM/SM"; 9 "HM/SM/AM"; the others "HM".
    struct Row {
        const char *name;
        int weaponClass;
        // Single shot and semi-automatic replace each other, so the later click stands; burst and
        // automatic can be combined with either.
        std::vector<int> clicks;
        // The whole text after OK. The base mode is replaced first and further modes are appended
        // to it: a heavy pistol goes from "HM" to "EM", then to "EM/SM". On an assault rifle,
        // single shot cuts "HM/SM/AM" down to "EM", and burst and automatic don't bring the rest
        // back.
        const char *fireModes;
        // Relative to the seeded cost, which differs by class. The same option can cost
        // differently: burst adds 10 on a heavy pistol and 20 on a shotgun.
        int costChange;
        // An absolute value. Where they take effect, burst raises civ to sec and automatic raises
        // sec to mil; single shot lowers nothing, so an assault rifle stays mil.
        const char *legality;
    } rows[] = {
        {"single shot: hold out", 1, {IDC_FIREMODE_SINGLE}, "EM", 0, "civ"},
        {"single shot: light pistol", 2, {IDC_FIREMODE_SINGLE}, "EM", 0, "civ"},
        {"single shot: automatic pistol keeps its modes", 3, {IDC_FIREMODE_SINGLE}, "HM/SM", 0, "sec"},
        {"single shot: heavy pistol", 4, {IDC_FIREMODE_SINGLE}, "EM", 0, "civ"},
        {"single shot: submachine gun keeps its modes", 5, {IDC_FIREMODE_SINGLE}, "HM/SM", 0, "sec"},
        {"single shot: shotgun", 6, {IDC_FIREMODE_SINGLE}, "EM", 0, "civ"},
        {"single shot: sporting rifle", 7, {IDC_FIREMODE_SINGLE}, "EM", 0, "civ"},
        {"single shot: sniper rifle keeps its mode", 8, {IDC_FIREMODE_SINGLE}, "HM", 0, "sec"},
        {"single shot: assault rifle", 9, {IDC_FIREMODE_SINGLE}, "EM", 0, "mil"},
        {"semi-automatic: hold out", 1, {IDC_FIREMODE_SEMI}, "HM", 1, "civ"},
        {"semi-automatic: light pistol", 2, {IDC_FIREMODE_SEMI}, "HM", 0, "civ"},
        {"semi-automatic: assault rifle", 9, {IDC_FIREMODE_SEMI}, "HM/SM/AM", 0, "mil"},
        {"burst: heavy pistol", 4, {IDC_FIREMODE_BURST}, "HM/SM", 10, "sec"},
        {"burst: shotgun", 6, {IDC_FIREMODE_BURST}, "HM/SM", 20, "sec"},
        {"burst: hold out", 1, {IDC_FIREMODE_BURST}, "EM", 0, "civ"},
        {"burst: automatic pistol", 3, {IDC_FIREMODE_BURST}, "HM/SM", 0, "sec"},
        {"burst: sporting rifle", 7, {IDC_FIREMODE_BURST}, "HM", 0, "civ"},
        {"automatic: automatic pistol", 3, {IDC_FIREMODE_AUTO}, "HM/SM/AM", 15, "mil"},
        {"automatic: submachine gun", 5, {IDC_FIREMODE_AUTO}, "HM/SM/AM", 5, "mil"},
        {"automatic: heavy pistol", 4, {IDC_FIREMODE_AUTO}, "HM", 0, "civ"},
        {"automatic: assault rifle", 9, {IDC_FIREMODE_AUTO}, "HM/SM/AM", 0, "mil"},
        {"heavy pistol single shot and burst", 4, {IDC_FIREMODE_SINGLE, IDC_FIREMODE_BURST}, "EM/SM", 10, "sec"},
        {"assault rifle single shot adds nothing back", 9,
         {IDC_FIREMODE_SINGLE, IDC_FIREMODE_BURST, IDC_FIREMODE_AUTO}, "EM", 0, "mil"},
        {"hold out semi-automatic with burst and automatic", 1,
         {IDC_FIREMODE_SEMI, IDC_FIREMODE_BURST, IDC_FIREMODE_AUTO}, "HM", 1, "civ"},
        {"base mode left for the other one", 1, {IDC_FIREMODE_SEMI, IDC_FIREMODE_SINGLE}, "EM", 0, "civ"},
        {"nothing chosen", 5, {}, "HM/SM", 0, "sec"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The dialog writes to the shared record, so each row starts again from a fresh one.
        resetWizardState();
        seedDesign(row.weaponClass);
        expectDialogChanges(ok("FIREMODE", row.clicks), FireModeDialog, [&row](WeaponDesign &d) {
            d.fireModes = row.fireModes;
            // The sum is computed as int, so it's narrowed back to the 16 bits of the field
            // explicitly.
            d.designCost = static_cast<std::int16_t>(d.designCost + row.costChange);
            d.legality = row.legality;
        });
    }
}

TEST_F(FireModeTest, FiringMechanismOnlyMovesTheCost)
{
    struct Row {
        const char *name;
        // The mechanisms form one group. Gas operated (+5) followed by delayed blowback (-5) must
        // give 30; if both counted, the cost would be back at 35.
        std::vector<int> clicks;
        int startCost;
        // The cost is signed and has no floor: blowback takes 10 from 5 and leaves -5.
        int designCost;
    } rows[] = {
        {"recoil operated, the standard", {IDC_METHOD_RECOIL}, 35, 35},
        {"blowback", {IDC_METHOD_BLOWBACK}, 35, 25},
        {"delayed blowback", {IDC_METHOD_DELAYED}, 35, 30},
        {"gas operated", {IDC_METHOD_GAS}, 35, 40},
        {"nothing chosen", {}, 35, 35},
        {"blowback below zero stays negative", {IDC_METHOD_BLOWBACK}, 5, -5},
        {"the last choice of the group counts", {IDC_METHOD_GAS, IDC_METHOD_DELAYED}, 35, 30},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(4);
        // This has to follow seedDesign, which puts the class's own cost into the record.
        weaponDesign.designCost = static_cast<std::int16_t>(row.startCost);
        expectDialogChanges(ok("FIREMETHOD", row.clicks), FireMethodDialog,
                            [&row](WeaponDesign &d) { d.designCost = static_cast<std::int16_t>(row.designCost); });
    }
}

TEST_F(FireModeTest, CancelChangesNothing)
{
    struct Row {
        const char *templateName;
        int id;
        DialogProc procedure;
    } rows[] = {
        {"FIREMODE", IDC_FIREMODE_AUTO, FireModeDialog},
        {"FIREMETHOD", IDC_METHOD_BLOWBACK, FireMethodDialog},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.templateName);
        resetWizardState();
        // Class 5 is one where the automatic option does take effect: OK would add 5 to the cost
        // and set "HM/SM/AM" and mil. With a class that ignores the option, the row would pass
        // even if Cancel applied it.
        seedDesign(5);
        // The last member, true, makes the step leave the dialog by Cancel instead of OK.
        expectDialogChanges({row.templateName, {row.id}, {}, true}, row.procedure, nothing);
    }
}
