// The targeting and security dialog on its real template, driven as a user does: every smartgun link
// combination with the external placement rule, the biometric lock behind an internal link, the
// transponder, and the legality each of them raises.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <string>
#include <vector>

using namespace wizardtest;

namespace {

struct SecurityCase {
    std::string name;
    int weaponClass;
    void (*prepare)(WeaponDesign &);   // record changes after seeding, or nullptr
    std::vector<int> clicks;
    // expected
    int costDelta;
    double weightDelta;
    int concealability;
    std::string slotTop;
    std::string slotUnder;
    std::string slotGrip;
    std::string extras;
    std::string legality;
};

} // namespace

TEST(TargetingSecurityDialog, AppliesLinkLockAndTransponderByTheirSlots)
{
    const int link = IDC_SECURITY_SMARTGUN, level1 = IDC_SECURITY_LEVEL_1, level2 = IDC_SECURITY_LEVEL_2;
    const int internal = IDC_SECURITY_INTERNAL, external = IDC_SECURITY_EXTERNAL;
    const int onTop = IDC_SECURITY_PLACE_TOP, under = IDC_SECURITY_PLACE_UNDER;
    const int biometric = IDC_SECURITY_BIOMETRIC, improved = IDC_SECURITY_IMPROVED;
    const int transponder = IDC_SECURITY_TRANSPONDER;
    const std::string lock = "Biometrisches Sicherheitssystem";
    const std::string betterLock = "verbesserte Biometrisches Sicherheitssystem";
    auto topTaken = [](WeaponDesign &d) { d.slotTop = "Laser Pointer"; };
    auto underTaken = [](WeaponDesign &d) { d.slotUnder = "NA"; };
    auto bothTaken = [](WeaponDesign &d) { d.slotTop = "NA"; d.slotUnder = "Laser Pointer"; };

    const SecurityCase rows[] = {
        {"nothing chosen", sportingRifle, nullptr, {}, 0, 0, 2, "free", "free", "free", "", "civ"},
        {"link alone raises to sec", sportingRifle, nullptr, {link}, 0, 0, 2, "free", "free", "free", "", "sec"},
        {"link with a level but no mounting", sportingRifle, nullptr, {link, level1}, 0, 0, 2, "free", "free", "free", "", "sec"},
        {"link mounted but no level", sportingRifle, nullptr, {link, external, onTop}, 0, 0, 2, "free", "free", "free", "", "sec"},
        {"level and mounting without the link", sportingRifle, nullptr, {level1, internal}, 0, 0, 2, "free", "free", "free", "", "civ"},
        {"external level 2 without the link", sportingRifle, nullptr, {level2, external, onTop}, 0, 0, 2, "free", "free", "free", "", "civ"},

        {"level 1 internal", sportingRifle, nullptr, {link, level1, internal}, 10, 0.5, 2, "free", "free", "interne SGV 1", "", "sec"},
        {"level 1 internal, grip NA", sportingRifle, [](WeaponDesign &d) { d.slotGrip = "NA"; }, {link, level1, internal},
         0, 0, 2, "free", "free", "NA", "", "sec"},
        {"level 2 internal", sportingRifle, nullptr, {link, level2, internal}, 25, 0.5, 2, "free", "free", "interne SGV 2", "", "sec"},
        {"level 2 internal, grip occupied", sportingRifle, [](WeaponDesign &d) { d.slotGrip = "Biometrisches Sicherheitssystem"; },
         {link, level2, internal}, 0, 0, 2, "free", "free", lock, "", "sec"},

        {"level 1 external, no place: under", sportingRifle, nullptr, {link, level1, external}, 10, 0.5, 0, "free",
         "externe SGV 1", "free", "", "sec"},
        {"level 1 external, Aufsatz: top", sportingRifle, nullptr, {link, level1, external, onTop}, 10, 0.5, 0,
         "externe SGV 1", "free", "free", "", "sec"},
        {"level 1 external, Unter: under", sportingRifle, nullptr, {link, level1, external, under}, 10, 0.5, 0, "free",
         "externe SGV 1", "free", "", "sec"},
        {"level 1 external, Aufsatz but top occupied: under", sportingRifle, topTaken, {link, level1, external, onTop},
         10, 0.5, 0, "Laser Pointer", "externe SGV 1", "free", "", "sec"},
        {"level 1 external, Unter but under NA: charged, no slot", sportingRifle, underTaken,
         {link, level1, external, under}, 10, 0.5, 0, "free", "NA", "free", "", "sec"},
        {"level 1 external, neither mount free", sportingRifle, bothTaken, {link, level1, external, onTop}, 0, 0, 2,
         "NA", "Laser Pointer", "free", "", "sec"},

        {"level 2 external, no place: under", sportingRifle, nullptr, {link, level2, external}, 0, 0, 0, "free",
         "externe SGV 2", "free", "", "sec"},
        {"level 2 external, Aufsatz: top", sportingRifle, nullptr, {link, level2, external, onTop}, 0, 0, 0,
         "externe SGV 2", "free", "free", "", "sec"},
        {"level 2 external, Aufsatz but top occupied: under", sportingRifle, topTaken, {link, level2, external, onTop},
         0, 0, 0, "Laser Pointer", "externe SGV 2", "free", "", "sec"},
        {"level 2 external, Unter but under NA: no slot", sportingRifle, underTaken, {link, level2, external, under},
         0, 0, 0, "free", "NA", "free", "", "sec"},
        {"level 2 external, neither mount free", sportingRifle, bothTaken, {link, level2, external}, 0, 0, 2, "NA",
         "Laser Pointer", "free", "", "sec"},
        {"level 2 external, concealability 1 wraps", sportingRifle, [](WeaponDesign &d) { d.concealability = 1; },
         {link, level2, external}, 0, 0, 255, "free", "externe SGV 2", "free", "", "sec"},
        {"level 1 external on a mil weapon", assaultRifle, nullptr, {link, level1, external}, 10, 0.5, 0, "free",
         "externe SGV 1", "free", "", "mil"},

        {"internal link blocks the biometric lock", sportingRifle, nullptr, {link, level1, internal, biometric}, 10,
         0.5, 2, "free", "free", "interne SGV 1", "", "sec"},
        {"internal link blocks the improved lock", sportingRifle, nullptr,
         {link, level2, internal, biometric, improved}, 25, 0.5, 2, "free", "free", "interne SGV 2", "", "sec"},
        {"external link leaves the grip to the lock", sportingRifle, nullptr, {link, level1, external, biometric},
         210, 0.6, 0, "free", "externe SGV 1", lock, "", "sec"},

        {"biometric lock", sportingRifle, nullptr, {biometric}, 200, 0.1, 2, "free", "free", lock, "", "sec"},
        {"biometric lock on mil stays mil", assaultRifle, nullptr, {biometric}, 200, 0.1, 2, "free", "free", lock, "", "mil"},
        {"improved biometric lock", sportingRifle, nullptr, {biometric, improved}, 350, 0.15, 2, "free", "free",
         betterLock, "", "mil"},
        {"improved without the lock", sportingRifle, nullptr, {improved}, 0, 0, 2, "free", "free", "free", "", "civ"},
        {"biometric lock, grip NA", sportingRifle, [](WeaponDesign &d) { d.slotGrip = "NA"; }, {biometric, improved},
         0, 0, 2, "free", "free", "NA", "", "civ"},

        {"transponder", sportingRifle, nullptr, {transponder}, 75, 0.05, 2, "free", "free", "free",
         " Transponder gesichert; ", "civ"},
        {"transponder after an earlier note", sportingRifle, [](WeaponDesign &d) { d.extras = "Stahlkonstruktion; "; },
         {transponder}, 75, 0.05, 2, "free", "free", "free", "Stahlkonstruktion;  Transponder gesichert; ", "civ"},
        {"everything at once", sportingRifle, nullptr, {link, level1, external, onTop, biometric, improved, transponder},
         10 + 350 + 75, 0.5 + 0.15 + 0.05, 0, "externe SGV 1", "free", betterLock, " Transponder gesichert; ", "mil"},
    };

    for (const SecurityCase &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(row.weaponClass);
        if (row.prepare)
            row.prepare(weaponDesign);
        const WeaponDesign before = weaponDesign;

        runDialog(ok("TARGSEC", row.clicks), TargetingSecurityDialog);

        const WeaponDesign &d = weaponDesign;
        EXPECT_EQ(continueWizard, 1);
        EXPECT_EQ(d.designCost, before.designCost + row.costDelta);
        EXPECT_NEAR(d.weight, before.weight + row.weightDelta, 1e-9);
        EXPECT_EQ(int(d.concealability), row.concealability);
        EXPECT_EQ(d.slotTop.str(), row.slotTop);
        EXPECT_EQ(d.slotUnder.str(), row.slotUnder);
        EXPECT_EQ(d.slotGrip.str(), row.slotGrip);
        EXPECT_EQ(d.extras.str(), row.extras);
        EXPECT_EQ(d.legality.str(), row.legality);
        EXPECT_EQ(d.slotBarrel.str(), before.slotBarrel.str());
        EXPECT_EQ(d.slotStock.str(), before.slotStock.str());
    }
}
