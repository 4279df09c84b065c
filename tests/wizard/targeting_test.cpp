// The targeting dialog on its real template, driven as a user does: only "Ja" installs anything, the
// laser under the weapon and one device on top, each only on a free mount.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <string>
#include <vector>

using namespace wizardtest;

namespace {

struct TargetingCase {
    std::string name;
    int weaponClass;
    void (*prepare)(WeaponDesign &);   // record changes after seeding, or nullptr
    std::vector<int> clicks;
    // expected
    int costDelta;
    double weightDelta;
    int concealability;
    std::string slotTop;     // UTF-8
    std::string slotUnder;
    std::string legality;
};

} // namespace

TEST(TargetingDialog, InstallsDevicesOnlyAfterYesAndOnFreeMounts)
{
    const int yes = IDC_TARGET_YES, no = IDC_TARGET_NO, underLaser = IDC_TARGET_UNDER_LASER;
    const int topLaser = IDC_TARGET_TOP_LASER, amplifier = IDC_TARGET_AMPLIFIER, thermal = IDC_TARGET_THERMAL;
    const std::string amplified = "Restlichtverstärker";

    const TargetingCase rows[] = {
        {"no answer", sportingRifle, nullptr, {underLaser, amplifier}, 0, 0, 2, "free", "free", "civ"},
        {"Nein", sportingRifle, nullptr, {no, underLaser, topLaser}, 0, 0, 2, "free", "free", "civ"},
        {"Ja taken back by Nein", sportingRifle, nullptr, {yes, no, underLaser, amplifier}, 0, 0, 2, "free", "free", "civ"},
        {"Ja without a device", sportingRifle, nullptr, {yes}, 0, 0, 2, "free", "free", "civ"},

        {"laser under the weapon", sportingRifle, nullptr, {yes, underLaser}, 20, 0.2, 1, "free", "Laser Pointer", "sec"},
        {"laser on top", sportingRifle, nullptr, {yes, topLaser}, 20, 0.2, 1, "Laser Pointer", "free", "sec"},
        {"light amplifier", sportingRifle, nullptr, {yes, amplifier}, 70, 0.25, 0, amplified, "free", "sec"},
        {"thermographic sight", sportingRifle, nullptr, {yes, thermal}, 70, 0.25, 0, "Thermografisch ZEF", "free", "sec"},
        {"device chosen before Ja", sportingRifle, nullptr, {thermal, yes}, 70, 0.25, 0, "Thermografisch ZEF", "free", "sec"},
        {"amplifier changed to laser", sportingRifle, nullptr, {yes, amplifier, topLaser}, 20, 0.2, 1, "Laser Pointer",
         "free", "sec"},
        {"laser under and amplifier on top", sportingRifle, nullptr, {yes, underLaser, amplifier}, 90, 0.45, 255,
         amplified, "Laser Pointer", "sec"},

        {"under holds an external link", sportingRifle, [](WeaponDesign &d) { d.slotUnder = "externe SGV 1"; },
         {yes, underLaser}, 0, 0, 2, "free", "externe SGV 1", "civ"},
        {"under marked NA", sportingRifle, [](WeaponDesign &d) { d.slotUnder = "NA"; }, {yes, underLaser}, 0, 0, 2,
         "free", "NA", "civ"},
        {"top holds an external link", sportingRifle, [](WeaponDesign &d) { d.slotTop = "externe SGV 2"; },
         {yes, amplifier}, 0, 0, 2, "externe SGV 2", "free", "civ"},
        {"top taken, laser under still fits", sportingRifle, [](WeaponDesign &d) { d.slotTop = "NA"; },
         {yes, underLaser, thermal}, 20, 0.2, 1, "NA", "Laser Pointer", "sec"},
        {"concealability 1 with the amplifier wraps", sportingRifle, [](WeaponDesign &d) { d.concealability = 1; },
         {yes, amplifier}, 70, 0.25, 255, amplified, "free", "sec"},
        {"a mil weapon stays mil", assaultRifle, nullptr, {yes, topLaser}, 20, 0.2, 1, "Laser Pointer", "free", "mil"},
    };

    for (const TargetingCase &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(row.weaponClass);
        if (row.prepare)
            row.prepare(weaponDesign);
        const WeaponDesign before = weaponDesign;

        runDialog(ok("TARGETING", row.clicks), TargetingDialog);

        const WeaponDesign &d = weaponDesign;
        EXPECT_EQ(continueWizard, 1);
        EXPECT_EQ(d.designCost, before.designCost + row.costDelta);
        EXPECT_NEAR(d.weight, before.weight + row.weightDelta, 1e-9);
        EXPECT_EQ(int(d.concealability), row.concealability);
        EXPECT_EQ(toUtf8(d.slotTop.view()), row.slotTop);
        EXPECT_EQ(toUtf8(d.slotUnder.view()), row.slotUnder);
        EXPECT_EQ(d.legality.str(), row.legality);
        EXPECT_EQ(d.slotGrip.str(), before.slotGrip.str());
        EXPECT_EQ(d.slotBarrel.str(), before.slotBarrel.str());
        EXPECT_EQ(d.extras.str(), before.extras.str());
    }
}
