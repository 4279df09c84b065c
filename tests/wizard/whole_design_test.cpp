// Whole designs through runWizard and every dialog, driven as a user does, compared with the data sheet
// worked out by hand from the rules; and Cancel in each of the last four dialogs, which ends the chain
// and leaves the record as the dialog found it.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <string>
#include <vector>

using namespace wizardtest;

namespace {

struct WholeDesign {
    std::string name;
    int weaponClass;
    std::vector<DialogStep> chosen;   // every other dialog of the chain gets a plain OK
    std::vector<std::string> shown;
    std::vector<std::string> sheet;   // UTF-8 lines
};

const std::vector<std::string> sheetFooter = {
    "",
    "Den Spielleitern steht es frei die Werte für ihre Kampange",
    "zu modifizieren. Sie dienen nur als Richtwerte ;-)",
    "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-",
    "Erstellt mit Varnholt V1.02",
};

std::vector<std::string> withFooter(std::vector<std::string> lines)
{
    lines.insert(lines.end(), sheetFooter.begin(), sheetFooter.end());
    return lines;
}

std::vector<std::string> upTo(int weaponClass, const std::string &last)
{
    std::vector<std::string> names;
    for (const std::string &name : chainTemplates(weaponClass)) {
        names.push_back(name);
        if (name == last)
            break;
    }
    return names;
}

} // namespace

TEST(WholeDesign, DataSheetMatchesTheRulesWorkedByHand)
{
    const WholeDesign rows[] = {
        // Heavy pistol (class 4): civ, cost 35, top/barrel/under/grip free, stock NA, 1.5 kg, concealability 5,
        // "HM", rating 4, time 2, street index 1.0; an earlier design left costFactor 3.0, seeding sets 1.0.
        //   CALHP ".357": ".357 -> 8M", 10 rounds, cost 35 + 1 = 36
        //   FIREMETHOD Blowback: cost 36 - 10 = 26
        //   RECOILFEATURES silencer on "HM": cost 26 + 50 = 76, 1.5 + 0.15 = 1.65 kg, concealability 4,
        //     barrel "interner Schalldämpfer", legality sec; shock pads find the stock NA: nothing
        //   TARGSEC link and transponder ticked, then Esc: nothing, TARGETING and FINALWEPMODI not shown
        //   finishDesign: price 76 x 1.0 x 10 = 760; sec: time 2 x 12 = 24 hours, price 760 x 1.5 = 1140,
        //     rating 4 + 1 = 5
        {"heavy pistol cancelled in the targeting and security dialog", 4,
         {ok("CALHP", {IDC_CALIBER_1}), ok("FIREMETHOD", {IDC_METHOD_BLOWBACK}),
          ok("RECOILFEATURES", {IDC_RECOIL_SILENCER, IDC_RECOIL_SHOCK_PADS}, {{IDC_RECOIL_SHOCK_LEVEL, "1"}}),
          DialogStep{"TARGSEC", {IDC_SECURITY_SMARTGUN, IDC_SECURITY_TRANSPONDER}, {}, true}},
         upTo(4, "TARGSEC"),
         withFooter({
             "Typ           : Schwere Pistole(sec)",
             "Modus         : HM",
             "Tarn          : 4",
             "Gewicht       :  1.65 kg",
             "Munition      : 10",
             "Kaliber       : .357 -> 8M",
             "Design Kosten : 76",
             "Kosten        :   1140 =Y=",
             "Extras        : ",
             "Freie Plätze",
             "    Top       : free",
             "    Under     : free",
             "    Grip      : free",
             "    Stock     : NA",
             "    Barrel    : interner Schalldämpfer",
             "",
             "",
             "Verfügbarkeit : 5/24 Stunden",
             "Straßenindex : 1.00",
         })},

        // Assault rifle (class 9): mil, cost 80, every mount free, 5.0 kg, concealability 2, "HM/SM/AM",
        // rating 5, time 3, street index 2.0.
        //   CALAR ".308": ".308 -> 8S", 20 rounds, cost 100
        //   FIREARMFEATURES polymer: cost 120, 5.0 x 0.96 = 4.8 kg, concealability 3, stays mil;
        //     weight reduction "2": cost 124, 4.8 - 0.2 = 4.6 kg
        //   AMMOFEATURES more, "10": 30 rounds, 2 blocks, cost 134 (10 is not above 40 nor above 30)
        //   FIREMETHOD gas operated: cost 139; AMMOFEED top feed: cost 144, concealability 2
        //   AMMOLOAD clip (standard, never read): nothing
        //   RECOILFEATURES grip: cost 145; improved vent "2": barrel "verb. Gas Ventil (2)", cost 175,
        //     4.9 kg, concealability 1; compensator "3": cost 280, 5.65 kg; shock pads "2": stock
        //     "Shockpolster Level(2)", cost 290, 5.85 kg; silencer finds the barrel taken: nothing
        //   TARGSEC link level 2 internal: grip "interne SGV 2", cost 315, 6.35 kg; the improved lock finds
        //     the grip taken: nothing; transponder: cost 390, 6.4 kg
        //   TARGETING Ja, laser under: cost 410, 6.6 kg, concealability 0; amplifier on top: cost 480,
        //     6.85 kg, concealability 254
        //   FINALWEPMODI brand name on mil: factor 1.5, rating 5, time (3 x 3) div 2 = 4, street index 4.0
        //   finishDesign: price 480 x 1.5 x 10 = 7200; concealability 254 > 100 gives 0; mil: price 14400,
        //     rating 7, time (4 x 3) div 2 = 6 days
        {"fully equipped assault rifle", 9,
         {ok("CALAR", {IDC_CALIBER_1}),
          ok("FIREARMFEATURES", {IDC_FIREARM_POLYMER, IDC_FIREARM_WEIGHT}, {{IDC_FIREARM_WEIGHT_LEVEL, "2"}}),
          ok("AMMOFEATURES", {IDC_AMMO_MORE}, {{IDC_AMMO_COUNT, "10"}}),
          ok("FIREMETHOD", {IDC_METHOD_GAS}),
          ok("AMMOFEED", {IDC_FEED_TOP}),
          ok("AMMOLOAD", {IDC_LOAD_CLIP}),
          ok("RECOILFEATURES",
             {IDC_RECOIL_GRIP, IDC_RECOIL_IMPROVED_VENT, IDC_RECOIL_COMPENSATOR, IDC_RECOIL_SHOCK_PADS,
              IDC_RECOIL_SILENCER},
             {{IDC_RECOIL_VENT_LEVEL, "2"}, {IDC_RECOIL_COMPENSATOR_LEVEL, "3"}, {IDC_RECOIL_SHOCK_LEVEL, "2"}}),
          ok("TARGSEC",
             {IDC_SECURITY_SMARTGUN, IDC_SECURITY_LEVEL_2, IDC_SECURITY_INTERNAL, IDC_SECURITY_BIOMETRIC,
              IDC_SECURITY_IMPROVED, IDC_SECURITY_TRANSPONDER}),
          ok("TARGETING", {IDC_TARGET_YES, IDC_TARGET_UNDER_LASER, IDC_TARGET_AMPLIFIER}),
          ok("FINALWEPMODI", {IDC_FINAL_BRAND})},
         chainTemplates(9),
         withFooter({
             "Typ           : Sturmgewehr(mil)",
             "Modus         : HM/SM/AM",
             "Tarn          : 0",
             "Gewicht       :  6.85 kg",
             "Munition      : 30",
             "Kaliber       : .308 -> 8S",
             "Design Kosten : 480",
             "Kosten        :  14400 =Y=",
             "Extras        : Polymehr(2)Konstruktion; Persönlicher Griff: -1 Rückstoß;  Interner "
             "Rückstoßkompensator (3); Transponder gesichert; Markenname; ",
             "Freie Plätze",
             "    Top       : Restlichtverstärker",
             "    Under     : Laser Pointer",
             "    Grip      : interne SGV 2",
             "    Stock     : Shockpolster Level(2)",
             "    Barrel    : verb. Gas Ventil (2)",
             "",
             "",
             "Verfügbarkeit : 7/6 Tag(e)",
             "Straßenindex : 4.00",
         })},

        // Light pistol (class 2): civ, cost 25, top/barrel/under/grip free, stock NA, 1.0 kg,
        // concealability 6, "HM", rating 3, time 1, street index 0.8.
        //   CALLP "9mm": "9mm -> 6L", 12 rounds, cost 25
        //   FIREARMFEATURES top marked NA; compact design "1": cost 30, concealability 7
        //   FIREMODE single shot: "EM"; FIREMETHOD recoil operated (standard, never read): nothing
        //   RECOILFEATURES grip: cost 31; gas vent with an empty level, so level 1: barrel "Gas Ventil (1)",
        //     cost 56, 1.15 kg
        //   TARGSEC transponder: cost 131, 1.2 kg (no legality raise)
        //   TARGETING Nein with the laser ticked: nothing
        //   FINALWEPMODI brand name on civ: factor 0.8, time (4 x 1) div 5 = 0, raised to 1,
        //     street index 0.8 x 0.5 = 0.4
        //   finishDesign: price 131 x 0.8 x 10 = 1048; civ: time 1 x 12 = 12 hours, rating stays 3
        {"civilian light pistol", 2,
         {ok("CALLP", {IDC_CALIBER_3}),
          ok("FIREARMFEATURES", {IDC_FIREARM_TOP, IDC_FIREARM_COMPACT}, {{IDC_FIREARM_COMPACT_LEVEL, "1"}}),
          ok("FIREMODE", {IDC_FIREMODE_SINGLE}),
          ok("FIREMETHOD", {IDC_METHOD_RECOIL}),
          ok("RECOILFEATURES", {IDC_RECOIL_GRIP, IDC_RECOIL_VENT}),
          ok("TARGSEC", {IDC_SECURITY_TRANSPONDER}),
          ok("TARGETING", {IDC_TARGET_NO, IDC_TARGET_UNDER_LASER}),
          ok("FINALWEPMODI", {IDC_FINAL_BRAND})},
         chainTemplates(2),
         withFooter({
             "Typ           : Leichte Pistole(civ)",
             "Modus         : EM",
             "Tarn          : 7",
             "Gewicht       :  1.20 kg",
             "Munition      : 12",
             "Kaliber       : 9mm -> 6L",
             "Design Kosten : 131",
             "Kosten        :   1048 =Y=",
             "Extras        : Persönlicher Griff: -1 Rückstoß;  Transponder gesichert; Markenname; ",
             "Freie Plätze",
             "    Top       : NA",
             "    Under     : free",
             "    Grip      : free",
             "    Stock     : NA",
             "    Barrel    : Gas Ventil (1)",
             "",
             "",
             "Verfügbarkeit : 3/12 Stunden",
             "Straßenindex : 0.40",
         })},
    };

    for (const WholeDesign &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        weaponDesign.costFactor = 3.0;   // what an earlier design's SOTA left behind

        runDesign(row.weaponClass, row.chosen);

        EXPECT_EQ(seam::shownDialogs(), row.shown);
        EXPECT_EQ(toUtf8(dataSheet()), toUtf8(sheetOf(row.sheet)));
    }
}

TEST(WholeDesign, CancelInALateDialogEndsTheChainAndChangesNothing)
{
    struct Row {
        const char *templateName;
        std::vector<int> clicks;
        std::vector<Typed> typed;
    } rows[] = {
        {"RECOILFEATURES",
         {IDC_RECOIL_GRIP, IDC_RECOIL_VENT, IDC_RECOIL_COMPENSATOR, IDC_RECOIL_SHOCK_PADS, IDC_RECOIL_SILENCER},
         {{IDC_RECOIL_VENT_LEVEL, "3"}, {IDC_RECOIL_COMPENSATOR_LEVEL, "5"}, {IDC_RECOIL_SHOCK_LEVEL, "2"}}},
        {"TARGSEC",
         {IDC_SECURITY_SMARTGUN, IDC_SECURITY_LEVEL_1, IDC_SECURITY_EXTERNAL, IDC_SECURITY_BIOMETRIC,
          IDC_SECURITY_IMPROVED, IDC_SECURITY_TRANSPONDER},
         {}},
        {"TARGETING", {IDC_TARGET_YES, IDC_TARGET_UNDER_LASER, IDC_TARGET_THERMAL}, {}},
        {"FINALWEPMODI", {IDC_FINAL_SOTA}, {}},
    };
    constexpr int submachineGun = 5;   // sec, every mount free, "HM/SM"

    for (const Row &row : rows) {
        SCOPED_TRACE(row.templateName);
        resetWizardState();
        seedDesign(submachineGun);
        weaponDesign.availabilityRating = 1;   // the final clamps would raise these on an OK
        weaponDesign.availabilityTime = 0;

        std::string whenShown;
        for (const std::string &name : upTo(submachineGun, row.templateName)) {
            if (name != row.templateName) {
                queue({ok(name)});
                continue;
            }
            seam::expectDialog(name, [&row, &whenShown](seam::DialogDriver &driver) {
                whenShown = describe(weaponDesign);
                perform(driver, DialogStep{row.templateName, row.clicks, row.typed, true});
            });
        }
        runWizard(submachineGun, nullptr);

        expectShown(upTo(submachineGun, row.templateName));
        EXPECT_EQ(continueWizard, 0);
        EXPECT_FALSE(whenShown.empty());
        EXPECT_EQ(describe(weaponDesign), whenShown);
    }
}
