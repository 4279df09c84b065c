// The recoil features dialog on its real template, driven as a user does: level fields with their clamps
// and texts kept as typed, the barrel and stock slot tests, and the silencer's price by fire mode.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <string>
#include <vector>

using namespace wizardtest;

namespace {

struct RecoilCase {
    std::string name;
    int weaponClass;
    void (*prepare)(WeaponDesign &);   // record changes after seeding, or nullptr
    std::vector<int> clicks;
    std::vector<Typed> typed;
    // expected, relative to the prepared record where a delta
    int costDelta;
    double weightDelta;
    int concealability;
    std::string slotBarrel;   // UTF-8
    std::string slotStock;
    std::string extras;
    std::string legality;
};

} // namespace

TEST(RecoilFeaturesDialog, AppliesEachFeatureByItsLevelAndSlot)
{
    const int grip = IDC_RECOIL_GRIP, vent = IDC_RECOIL_VENT, improved = IDC_RECOIL_IMPROVED_VENT;
    const int noVent = IDC_RECOIL_NO_VENT, compensator = IDC_RECOIL_COMPENSATOR;
    const int pads = IDC_RECOIL_SHOCK_PADS, silencer = IDC_RECOIL_SILENCER;
    const int ventLevel = IDC_RECOIL_VENT_LEVEL, compensatorLevel = IDC_RECOIL_COMPENSATOR_LEVEL;
    const int padsLevel = IDC_RECOIL_SHOCK_LEVEL;
    const std::string gripNote = "Persönlicher Griff: -1 Rückstoß; ";
    const std::string silenced = "interner Schalldämpfer";

    const RecoilCase rows[] = {
        {"nothing chosen", sportingRifle, nullptr, {}, {}, 0, 0, 2, "free", "free", "", "civ"},
        {"no vent with a level typed", sportingRifle, nullptr, {noVent}, {{ventLevel, "3"}}, 0, 0, 2, "free", "free", "", "civ"},
        {"vent taken back by no vent", sportingRifle, nullptr, {vent, noVent}, {}, 0, 0, 2, "free", "free", "", "civ"},
        {"personal grip", sportingRifle, nullptr, {grip}, {}, 1, 0, 2, "free", "free", gripNote, "civ"},

        {"gas vent, empty level is 1", sportingRifle, nullptr, {vent}, {}, 25, 0.15, 2, "Gas Ventil (1)", "free", "", "civ"},
        {"gas vent, level 0 is 1", sportingRifle, nullptr, {vent}, {{ventLevel, "0"}}, 25, 0.15, 2, "Gas Ventil (1)", "free", "", "civ"},
        {"gas vent, a letter is 1", sportingRifle, nullptr, {vent}, {{ventLevel, "x"}}, 25, 0.15, 2, "Gas Ventil (1)", "free", "", "civ"},
        {"gas vent, 12 is read as 1", sportingRifle, nullptr, {vent}, {{ventLevel, "12"}}, 25, 0.15, 2, "Gas Ventil (1)", "free", "", "civ"},
        {"gas vent, level 2", sportingRifle, nullptr, {vent}, {{ventLevel, "2"}}, 50, 0.30, 2, "Gas Ventil (2)", "free", "", "civ"},
        {"gas vent, level 3", sportingRifle, nullptr, {vent}, {{ventLevel, "3"}}, 75, 0.45, 1, "Gas Ventil (3)", "free", "", "civ"},
        {"gas vent, 7 is capped at 3", sportingRifle, nullptr, {vent}, {{ventLevel, "7"}}, 75, 0.45, 1, "Gas Ventil (3)", "free", "", "civ"},

        {"improved vent, empty level is 1", sportingRifle, nullptr, {improved}, {}, 15, 0.15, 2, "verb. Gas Ventil (1)", "free", "", "civ"},
        {"improved vent, level 2", sportingRifle, nullptr, {improved}, {{ventLevel, "2"}}, 30, 0.30, 1, "verb. Gas Ventil (2)", "free", "", "civ"},
        {"improved vent, level 3", sportingRifle, nullptr, {improved}, {{ventLevel, "3"}}, 45, 0.45, 0, "verb. Gas Ventil (3)", "free", "", "civ"},
        {"improved vent, 9 is capped at 3", sportingRifle, nullptr, {improved}, {{ventLevel, "9"}}, 45, 0.45, 0, "verb. Gas Ventil (3)", "free", "", "civ"},

        {"vent and silencer on a barrel marked NA", sportingRifle, [](WeaponDesign &d) { d.slotBarrel = "NA"; },
         {vent, silencer}, {{ventLevel, "2"}}, 0, 0, 2, "NA", "free", "", "civ"},
        {"improved vent and silencer on an occupied barrel", sportingRifle,
         [](WeaponDesign &d) { d.slotBarrel = "Bajonett"; }, {improved, silencer}, {}, 0, 0, 2, "Bajonett", "free", "", "civ"},
        {"vent takes the barrel before the silencer", sportingRifle, nullptr, {vent, silencer}, {{ventLevel, "2"}},
         50, 0.30, 2, "Gas Ventil (2)", "free", "", "civ"},
        {"improved vent takes the barrel before the silencer", sportingRifle, nullptr, {improved, silencer},
         {{ventLevel, "3"}}, 45, 0.45, 0, "verb. Gas Ventil (3)", "free", "", "civ"},

        {"compensator, empty level", sportingRifle, nullptr, {compensator}, {}, 0, 0, 2, "free", "free",
         " Interner Rückstoßkompensator ();", "civ"},
        {"compensator, a letter is kept as typed", sportingRifle, nullptr, {compensator}, {{compensatorLevel, "x"}},
         0, 0, 2, "free", "free", " Interner Rückstoßkompensator (x);", "civ"},
        {"compensator, level 0", sportingRifle, nullptr, {compensator}, {{compensatorLevel, "0"}}, 0, 0, 2, "free",
         "free", " Interner Rückstoßkompensator (0);", "civ"},
        {"compensator, level 3", sportingRifle, nullptr, {compensator}, {{compensatorLevel, "3"}}, 105, 0.75, 2,
         "free", "free", " Interner Rückstoßkompensator (3);", "civ"},
        {"compensator, 9 is capped at 5", sportingRifle, nullptr, {compensator}, {{compensatorLevel, "9"}}, 175, 1.25,
         2, "free", "free", " Interner Rückstoßkompensator (5);", "civ"},
        {"compensator level without its box", sportingRifle, nullptr, {}, {{compensatorLevel, "3"}}, 0, 0, 2, "free",
         "free", "", "civ"},

        {"shock pads, empty level", sportingRifle, nullptr, {pads}, {}, 0, 0, 2, "free", "Shockpolster Level()", "", "civ"},
        {"shock pads, level 1", sportingRifle, nullptr, {pads}, {{padsLevel, "1"}}, 5, 0.1, 2, "free",
         "Shockpolster Level(1)", "", "civ"},
        {"shock pads, 5 is capped at 2", sportingRifle, nullptr, {pads}, {{padsLevel, "5"}}, 10, 0.2, 2, "free",
         "Shockpolster Level(2)", "", "civ"},
        {"shock pads on a stock marked NA", sportingRifle, [](WeaponDesign &d) { d.slotStock = "NA"; }, {pads},
         {{padsLevel, "1"}}, 0, 0, 2, "free", "NA", "", "civ"},

        {"silencer on HM", sportingRifle, nullptr, {silencer}, {}, 50, 0.15, 1, silenced, "free", "", "sec"},
        {"silencer on EM", sportingRifle, [](WeaponDesign &d) { d.fireModes = "EM"; }, {silencer}, {}, 50, 0.15, 1,
         silenced, "free", "", "sec"},
        {"silencer on HM/SM", sportingRifle, [](WeaponDesign &d) { d.fireModes = "HM/SM"; }, {silencer}, {}, 75, 0.15,
         1, silenced, "free", "", "sec"},
        {"silencer on EM/SM", sportingRifle, [](WeaponDesign &d) { d.fireModes = "EM/SM"; }, {silencer}, {}, 75, 0.15,
         1, silenced, "free", "", "sec"},
        {"silencer on HM/SM/AM keeps mil", assaultRifle, nullptr, {silencer}, {}, 75, 0.15, 1, silenced, "free", "", "mil"},
        {"silencer with concealability 0 wraps", sportingRifle, [](WeaponDesign &d) { d.concealability = 0; },
         {silencer}, {}, 50, 0.15, 255, silenced, "free", "", "sec"},

        {"every feature together", sportingRifle, nullptr, {grip, improved, compensator, pads, silencer},
         {{ventLevel, "2"}, {compensatorLevel, "3"}, {padsLevel, "2"}}, 1 + 30 + 105 + 10, 0.30 + 0.75 + 0.2, 1,
         "verb. Gas Ventil (2)", "Shockpolster Level(2)", gripNote + " Interner Rückstoßkompensator (3);", "civ"},
        {"grip note cut at 255 characters", sportingRifle, [](WeaponDesign &d) { d.extras = std::string(240, 'x'); },
         {grip}, {}, 1, 0, 2, "free", "free", std::string(240, 'x') + "Persönlicher Gr", "civ"},
    };

    for (const RecoilCase &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(row.weaponClass);
        if (row.prepare)
            row.prepare(weaponDesign);
        const WeaponDesign before = weaponDesign;

        runDialog(ok("RECOILFEATURES", row.clicks, row.typed), RecoilFeaturesDialog);

        const WeaponDesign &d = weaponDesign;
        EXPECT_EQ(continueWizard, 1);
        EXPECT_EQ(d.designCost, before.designCost + row.costDelta);
        EXPECT_NEAR(d.weight, before.weight + row.weightDelta, 1e-9);
        EXPECT_EQ(int(d.concealability), row.concealability);
        EXPECT_EQ(toUtf8(d.slotBarrel.view()), row.slotBarrel);
        EXPECT_EQ(toUtf8(d.slotStock.view()), row.slotStock);
        EXPECT_EQ(toUtf8(d.extras.view()), row.extras);
        EXPECT_EQ(d.legality.str(), row.legality);
        EXPECT_EQ(d.slotTop.str(), before.slotTop.str());
        EXPECT_EQ(d.slotUnder.str(), before.slotUnder.str());
        EXPECT_EQ(d.slotGrip.str(), before.slotGrip.str());
    }
}

// A level character outside ASCII reaches the record as its one code page 1252 byte, the way the edit
// field gives it; pasted, since typing goes key by key.
TEST(RecoilFeaturesDialog, KeepsANonAsciiLevelAsItsCodePageByte)
{
    resetWizardState();
    seedDesign(sportingRifle);
    seam::expectDialog("RECOILFEATURES", [](seam::DialogDriver &driver) {
        driver.click(IDC_RECOIL_COMPENSATOR);
        driver.paste(IDC_RECOIL_COMPENSATOR_LEVEL, "ä7");
        driver.click(IDOK);
    });
    DialogBox("RECOILFEATURES", nullptr, RecoilFeaturesDialog);

    expectShown({"RECOILFEATURES"});
    EXPECT_EQ(weaponDesign.extras.str(), " Interner Rückstoßkompensator (ä);"_cp);
    EXPECT_EQ(weaponDesign.designCost, seeded(sportingRifle).designCost);
}
