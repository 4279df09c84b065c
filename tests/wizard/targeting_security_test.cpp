// The targeting and security dialog on its real template, driven as a user does: every smartgun link
// combination with the external placement rule, the biometric lock behind an internal link, the
// transponder, and the legality each of them raises.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <string>
#include <vector>

using namespace wizardtest;

namespace {

// One row of the table: a starting record, the user's clicks and the expected difference. Both
// callbacks are plain function pointers, so a lambda in the table can serve only if it captures
// nothing; locals of the test are out of its reach.
struct SecurityCase {
    std::string name;
    int weaponClass;
    void (*prepare)(WeaponDesign &);   // record changes after seeding
    // Control ids in the order they are clicked. Rows rely on this dialog accepting any mixture,
    // including a level or mounting without the link itself.
    std::vector<int> clicks;
    void (*change)(WeaponDesign &);    // what OK should do to the prepared record
};

// These two texts sit at namespace scope because the captureless lambdas in the table use them.
// They must match what the dialog writes into the grip slot character for character, including the
// ending of the second one.
const std::string lock = "Biometrisches Sicherheitssystem";
const std::string betterLock = "verbesserte Biometrisches Sicherheitssystem";

} // namespace

// Each change function states the whole difference OK should make, so a field it leaves out is
// expected to keep its prepared value. A row without a legality line therefore also checks that
// the legality is not touched.
TEST(TargetingSecurityDialog, AppliesLinkLockAndTransponderByTheirSlots)
{
    const int link = IDC_SECURITY_SMARTGUN, level1 = IDC_SECURITY_LEVEL_1, level2 = IDC_SECURITY_LEVEL_2;
    const int internal = IDC_SECURITY_INTERNAL, external = IDC_SECURITY_EXTERNAL;
    const int onTop = IDC_SECURITY_PLACE_TOP, under = IDC_SECURITY_PLACE_UNDER;
    const int biometric = IDC_SECURITY_BIOMETRIC, improved = IDC_SECURITY_IMPROVED;
    const int transponder = IDC_SECURITY_TRANSPONDER;
    // Three shared preparations for the placement rule. Between them a mount is unavailable in two
    // ways, by holding a device and by being marked "NA", since both differ from "free" and should
    // block a mounting alike.
    auto topTaken = [](WeaponDesign &d) { d.slotTop = "Laser Pointer"; };
    auto underTaken = [](WeaponDesign &d) { d.slotUnder = "NA"; };
    auto bothTaken = [](WeaponDesign &d) { d.slotTop = "NA"; d.slotUnder = "Laser Pointer"; };

    // The rows go from incomplete choices through internal and external links to the lock, the
    // transponder and combinations. The incomplete ones show that ticking the link raises the
    // legality on its own, while cost, weight and slots need both a level and a mounting.
    const SecurityCase rows[] = {
        {"nothing chosen", sportingRifle, nothing, {}, nothing},
        {"link alone raises to sec", sportingRifle, nothing, {link}, [](WeaponDesign &d) { d.legality = "sec"; }},
        {"link with a level but no mounting", sportingRifle, nothing, {link, level1},
         [](WeaponDesign &d) { d.legality = "sec"; }},
        {"link mounted but no level", sportingRifle, nothing, {link, external, onTop},
         [](WeaponDesign &d) { d.legality = "sec"; }},
        {"level and mounting without the link", sportingRifle, nothing, {level1, internal}, nothing},
        {"external level 2 without the link", sportingRifle, nothing, {level2, external, onTop}, nothing},

        {"level 1 internal", sportingRifle, nothing, {link, level1, internal},
         [](WeaponDesign &d) {
             // An internal link goes into the grip and leaves the concealability alone. The next
             // row marks the grip "NA": the charges and the slot text then disappear, but the
             // raise to sec remains.
             d.designCost += 10;
             d.weight += 0.5;
             d.slotGrip = "interne SGV 1";
             d.legality = "sec";
         }},
        {"level 1 internal, grip NA", sportingRifle, [](WeaponDesign &d) { d.slotGrip = "NA"; },
         {link, level1, internal}, [](WeaponDesign &d) { d.legality = "sec"; }},
        {"level 2 internal", sportingRifle, nothing, {link, level2, internal},
         [](WeaponDesign &d) {
             // Level 2 costs 25 where level 1 costs 10, yet the added weight is the same 0.5.
             d.designCost += 25;
             d.weight += 0.5;
             d.slotGrip = "interne SGV 2";
             d.legality = "sec";
         }},
        {"level 2 internal, grip occupied", sportingRifle,
         [](WeaponDesign &d) { d.slotGrip = lock; }, {link, level2, internal},
         [](WeaponDesign &d) { d.legality = "sec"; }},

        {"level 1 external, no place: under", sportingRifle, nothing, {link, level1, external},
         [](WeaponDesign &d) {
             d.designCost += 10;
             d.weight += 0.5;
             // An external link takes 2 from the concealability. The seeded sporting rifle has 2,
             // so 2 - 2 = 0; a change to that seed value would shift this result in every external
             // row that does not prepare its own.
             d.concealability = 0;
             // With neither placement button clicked the link goes under the weapon, the same
             // result as choosing that place explicitly.
             d.slotUnder = "externe SGV 1";
             d.legality = "sec";
         }},
        {"level 1 external, Aufsatz: top", sportingRifle, nothing, {link, level1, external, onTop},
         [](WeaponDesign &d) {
             d.designCost += 10;
             d.weight += 0.5;
             d.concealability = 0;
             // The top mount is used only when it is both asked for and free.
             d.slotTop = "externe SGV 1";
             d.legality = "sec";
         }},
        {"level 1 external, Unter: under", sportingRifle, nothing, {link, level1, external, under},
         [](WeaponDesign &d) {
             d.designCost += 10;
             d.weight += 0.5;
             d.concealability = 0;
             d.slotUnder = "externe SGV 1";
             d.legality = "sec";
         }},
        {"level 1 external, Aufsatz but top occupied: under", sportingRifle, topTaken, {link, level1, external, onTop},
         [](WeaponDesign &d) {
             d.designCost += 10;
             d.weight += 0.5;
             d.concealability = 0;
             // The request for the top falls back to the lower mount because topTaken put a laser
             // there. The laser itself must stay, which is why slotTop does not appear among the
             // changes.
             d.slotUnder = "externe SGV 1";
             d.legality = "sec";
         }},
        {"level 1 external, Unter but under NA: charged, no slot", sportingRifle, underTaken,
         {link, level1, external, under},
         [](WeaponDesign &d) { d.designCost += 10; d.weight += 0.5; d.concealability = 0; d.legality = "sec"; }},
        {"level 1 external, neither mount free", sportingRifle, bothTaken, {link, level1, external, onTop},
         [](WeaponDesign &d) { d.legality = "sec"; }},

        {"level 2 external, no place: under", sportingRifle, nothing, {link, level2, external},
         [](WeaponDesign &d) { d.concealability = 0; d.slotUnder = "externe SGV 2"; d.legality = "sec"; }},
        {"level 2 external, Aufsatz: top", sportingRifle, nothing, {link, level2, external, onTop},
         [](WeaponDesign &d) { d.concealability = 0; d.slotTop = "externe SGV 2"; d.legality = "sec"; }},
        {"level 2 external, Aufsatz but top occupied: under", sportingRifle, topTaken, {link, level2, external, onTop},
         [](WeaponDesign &d) { d.concealability = 0; d.slotUnder = "externe SGV 2"; d.legality = "sec"; }},
        {"level 2 external, Unter but under NA: no slot", sportingRifle, underTaken, {link, level2, external, under},
         [](WeaponDesign &d) { d.concealability = 0; d.legality = "sec"; }},
        {"level 2 external, neither mount free", sportingRifle, bothTaken, {link, level2, external},
         [](WeaponDesign &d) { d.legality = "sec"; }},
        {"level 2 external, concealability 1 wraps", sportingRifle, [](WeaponDesign &d) { d.concealability = 1; },
         {link, level2, external},
         [](WeaponDesign &d) { d.concealability = 255; d.slotUnder = "externe SGV 2"; d.legality = "sec"; }},
        {"level 1 external on a mil weapon", assaultRifle, nothing, {link, level1, external},
         [](WeaponDesign &d) {
             // The assault rifle is seeded as mil, and the link's sec must not lower it. The
             // charges are those of the sporting rifle, and its concealability also goes from 2 to
             // 0.
             d.designCost += 10;
             d.weight += 0.5;
             d.concealability = 0;
             d.slotUnder = "externe SGV 1";
         }},

        {"internal link blocks the biometric lock", sportingRifle, nothing, {link, level1, internal, biometric},
         [](WeaponDesign &d) {
             // The link is installed before the lock is considered, so the grip is already taken
             // and the lock adds nothing: the cost rises by 10, not by 10 + 200.
             d.designCost += 10;
             d.weight += 0.5;
             d.slotGrip = "interne SGV 1";
             d.legality = "sec";
         }},
        {"internal link blocks the improved lock", sportingRifle, nothing,
         {link, level2, internal, biometric, improved},
         [](WeaponDesign &d) {
             // Ticking the improved version does not get round the occupied grip. Only the level 2
             // link's 25 is charged, and the legality stops at sec instead of the mil an installed
             // improved lock would bring.
             d.designCost += 25;
             d.weight += 0.5;
             d.slotGrip = "interne SGV 2";
             d.legality = "sec";
         }},
        {"external link leaves the grip to the lock", sportingRifle, nothing, {link, level1, external, biometric},
         [](WeaponDesign &d) {
             // Both devices fit here because they use different mounts: 10 + 200 = 210 for the
             // cost and 0.5 + 0.1 = 0.6 for the weight.
             d.designCost += 210;
             d.weight += 0.6;
             d.concealability = 0;
             d.slotUnder = "externe SGV 1";
             d.slotGrip = lock;
             d.legality = "sec";
         }},

        {"biometric lock", sportingRifle, nothing, {biometric},
         [](WeaponDesign &d) { d.designCost += 200; d.weight += 0.1; d.slotGrip = lock; d.legality = "sec"; }},
        {"biometric lock on mil stays mil", assaultRifle, nothing, {biometric},
         [](WeaponDesign &d) { d.designCost += 200; d.weight += 0.1; d.slotGrip = lock; }},
        {"improved biometric lock", sportingRifle, nothing, {biometric, improved},
         [](WeaponDesign &d) { d.designCost += 350; d.weight += 0.15; d.slotGrip = betterLock; d.legality = "mil"; }},
        {"improved without the lock", sportingRifle, nothing, {improved}, nothing},
        {"biometric lock, grip NA", sportingRifle, [](WeaponDesign &d) { d.slotGrip = "NA"; }, {biometric, improved},
         nothing},

        {"transponder", sportingRifle, nothing, {transponder},
         [](WeaponDesign &d) { d.designCost += 75; d.weight += 0.05; d.extras = " Transponder gesichert; "; }},
        {"transponder after an earlier note", sportingRifle, [](WeaponDesign &d) { d.extras = "Stahlkonstruktion; "; },
         {transponder},
         [](WeaponDesign &d) {
             // The note is appended, not assigned. It begins with a blank of its own and the
             // earlier note ends with one, hence the two blanks in the expected text.
             d.designCost += 75;
             d.weight += 0.05;
             d.extras = "Stahlkonstruktion;  Transponder gesichert; ";
         }},
        {"everything at once", sportingRifle, nothing,
         {link, level1, external, onTop, biometric, improved, transponder},
         [](WeaponDesign &d) {
             // The improved lock's 350 replaces the plain lock's 200 and is not added to it, so
             // the sum is 10 + 350 + 75 = 435.
             d.designCost += 10 + 350 + 75;
             // The weight is added in separate steps because floating-point sums depend on their
             // order and grouping; a single 0.7 could differ in the last bits.
             d.weight += 0.5;   // the link, the improved lock and the transponder, in that order
             d.weight += 0.15;
             d.weight += 0.05;
             d.concealability = 0;
             d.slotTop = "externe SGV 1";
             d.slotGrip = betterLock;
             d.extras = " Transponder gesichert; ";
             // The link alone would give sec; the improved lock raises it further, and the higher
             // class must win.
             d.legality = "mil";
         }},
    };

    // All rows share one test, so the trace is what tells a failing row from the others.
    for (const SecurityCase &row : rows) {
        SCOPED_TRACE(row.name);
        // The record is global, so each row first clears what the previous one left. Preparation
        // has to follow seeding, because the rows alter individual fields of a seeded weapon.
        resetWizardState();
        seedDesign(row.weaponClass);
        row.prepare(weaponDesign);
        // The row's change is applied to the prepared record, not to a freshly seeded one, so
        // relative steps such as += start from the prepared values.
        expectDialogChanges(ok("TARGSEC", row.clicks), TargetingSecurityDialog, row.change);
    }
}
