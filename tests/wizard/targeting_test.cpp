// The targeting dialog on its real template, driven as a user does: only "Ja" installs anything, the
// laser under the weapon and one device on top, each only on a free mount.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <string>
#include <vector>

using namespace wizardtest;

namespace {

// The callbacks are function pointers, so the lambdas in the table must not capture. What they
// share has to live outside the test, as the text amplified does.
struct TargetingCase {
    std::string name;
    int weaponClass;
    void (*prepare)(WeaponDesign &);   // record changes after seeding
    // The order matters within a radio group, where a later click replaces an earlier one; the
    // rows on changed answers depend on that.
    std::vector<int> clicks;
    void (*change)(WeaponDesign &);    // what OK should do to the prepared record
};

// The conversion gives the umlaut the encoding the record uses; the bare UTF-8 literal would not
// compare equal.
const std::string amplified = "Restlichtverstärker"_cp;

} // namespace

TEST(TargetingDialog, InstallsDevicesOnlyAfterYesAndOnFreeMounts)
{
    const int yes = IDC_TARGET_YES, no = IDC_TARGET_NO, underLaser = IDC_TARGET_UNDER_LASER;
    const int topLaser = IDC_TARGET_TOP_LASER, amplifier = IDC_TARGET_AMPLIFIER, thermal = IDC_TARGET_THERMAL;

    // The first four rows expect an untouched record: a device needs "Ja" as the final answer, and
    // "Ja" needs a device.
    const TargetingCase rows[] = {
        {"no answer", sportingRifle, nothing, {underLaser, amplifier}, nothing},
        {"Nein", sportingRifle, nothing, {no, underLaser, topLaser}, nothing},
        {"Ja taken back by Nein", sportingRifle, nothing, {yes, no, underLaser, amplifier}, nothing},
        {"Ja without a device", sportingRifle, nothing, {yes}, nothing},

        {"laser under the weapon", sportingRifle, nothing, {yes, underLaser},
         [](WeaponDesign &d) {
             d.designCost += 20;
             d.weight += 0.2;
             // The laser takes 1 from the seeded concealability of 2. Its cost and weight are the
             // same under the weapon and on top.
             d.concealability = 1;
             d.slotUnder = "Laser Pointer";
             d.legality = "sec";
         }},
        {"laser on top", sportingRifle, nothing, {yes, topLaser},
         [](WeaponDesign &d) {
             d.designCost += 20;
             d.weight += 0.2;
             d.concealability = 1;
             d.slotTop = "Laser Pointer";
             d.legality = "sec";
         }},
        {"light amplifier", sportingRifle, nothing, {yes, amplifier},
         [](WeaponDesign &d) {
             d.designCost += 70;
             d.weight += 0.25;
             // A sight takes 2, so 2 - 2 = 0. The thermographic one is charged exactly like the
             // amplifier and differs only in the slot text.
             d.concealability = 0;
             d.slotTop = amplified;
             d.legality = "sec";
         }},
        {"thermographic sight", sportingRifle, nothing, {yes, thermal},
         [](WeaponDesign &d) {
             d.designCost += 70;
             d.weight += 0.25;
             d.concealability = 0;
             d.slotTop = "Thermografisch ZEF";
             d.legality = "sec";
         }},
        {"device chosen before Ja", sportingRifle, nothing, {thermal, yes},
         [](WeaponDesign &d) {
             // The result equals the previous row's: the choices count as they stand at OK,
             // whichever was clicked first.
             d.designCost += 70;
             d.weight += 0.25;
             d.concealability = 0;
             d.slotTop = "Thermografisch ZEF";
             d.legality = "sec";
         }},
        {"amplifier changed to laser", sportingRifle, nothing, {yes, amplifier, topLaser},
         [](WeaponDesign &d) {
             // The top devices exclude each other, so only the laser's 20 is charged and nothing
             // remains of the amplifier's 70.
             d.designCost += 20;
             d.weight += 0.2;
             d.concealability = 1;
             d.slotTop = "Laser Pointer";
             d.legality = "sec";
         }},
        {"laser under and amplifier on top", sportingRifle, nothing, {yes, underLaser, amplifier},
         [](WeaponDesign &d) {
             d.designCost += 90;
             d.weight += 0.45;
             // Both deductions apply: 2 - 1 - 2 is -1, which the unsigned byte holds as 255. The
             // dialog leaves it so; finishDesign later turns values above 100 into 0.
             d.concealability = 255;
             d.slotTop = amplified;
             d.slotUnder = "Laser Pointer";
             d.legality = "sec";
         }},

        {"under holds an external link", sportingRifle, [](WeaponDesign &d) { d.slotUnder = "externe SGV 1"; },
         {yes, underLaser}, nothing},
        {"under marked NA", sportingRifle, [](WeaponDesign &d) { d.slotUnder = "NA"; }, {yes, underLaser}, nothing},
        {"top holds an external link", sportingRifle, [](WeaponDesign &d) { d.slotTop = "externe SGV 2"; },
         {yes, amplifier}, nothing},
        {"top taken, laser under still fits", sportingRifle, [](WeaponDesign &d) { d.slotTop = "NA"; },
         {yes, underLaser, thermal},
         [](WeaponDesign &d) {
             // Each mount is judged separately. The thermographic sight finds the top marked "NA"
             // and is dropped without charge, leaving just the laser's 20 and 0.2.
             d.designCost += 20;
             d.weight += 0.2;
             d.concealability = 1;
             d.slotUnder = "Laser Pointer";
             d.legality = "sec";
         }},
        {"concealability 1 with the amplifier wraps", sportingRifle, [](WeaponDesign &d) { d.concealability = 1; },
         {yes, amplifier},
         [](WeaponDesign &d) {
             d.designCost += 70;
             d.weight += 0.25;
             // One device is enough to wrap when the weapon starts at 1: 1 - 2 gives 255.
             d.concealability = 255;
             d.slotTop = amplified;
             d.legality = "sec";
         }},
        {"a mil weapon stays mil", assaultRifle, nothing, {yes, topLaser},
         [](WeaponDesign &d) {
             // No legality line, because the raise to sec must not pull a mil weapon down.
             d.designCost += 20;
             d.weight += 0.2;
             d.concealability = 1;
             d.slotTop = "Laser Pointer";
         }},
    };

    for (const TargetingCase &row : rows) {
        SCOPED_TRACE(row.name);
        // Reset, seeding and preparation must run in this order, so that no row sees the previous
        // row's devices and its own preparation survives.
        resetWizardState();
        seedDesign(row.weaponClass);
        row.prepare(weaponDesign);
        // Both callbacks work on the same prepared record, so a mount filled by prepare must still
        // hold its text after OK unless change says otherwise.
        expectDialogChanges(ok("TARGETING", row.clicks), TargetingDialog, row.change);
    }
}
