// The sheets that the end-to-end runs of the Windows and the browser editions (tests/e2e/windows_driver.cpp,
// tests/web/e2e/designs.mjs) expect, in tests/e2e/golden/, are the sheets this edition writes for the same
// choices: each design here is a driver's design, the controls named by id where the drivers name them by
// their text.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace wizardtest;

namespace {

struct EndToEndDesign {
    const char *name;   // the expected sheet's file name without ".txt"
    int weaponClass;
    std::vector<DialogStep> chosen;   // every other dialog of the chain gets a plain OK
};

std::string expectedSheet(const std::string &name)
{
    std::ifstream in(std::string(VARNHOLT_SOURCE_DIR) + "/tests/e2e/golden/" + name + ".txt", std::ios::binary);
    EXPECT_TRUE(in.good()) << "no expected sheet " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(EndToEndSheets, ExpectedSheetsAreWhatTheWizardWrites)
{
    const EndToEndDesign rows[] = {
        {"heavy_pistol_cancelled_in_targsec", 4,
         {ok("CALHP", {IDC_CALIBER_1}), ok("FIREMETHOD", {IDC_METHOD_BLOWBACK}),
          ok("RECOILFEATURES", {IDC_RECOIL_SILENCER, IDC_RECOIL_SHOCK_PADS}, {{IDC_RECOIL_SHOCK_LEVEL, "1"}}),
          DialogStep{"TARGSEC", {IDC_SECURITY_SMARTGUN, IDC_SECURITY_TRANSPONDER}, {}, true}}},
        {"assault_rifle_fully_equipped", 9,
         {ok("CALAR", {IDC_CALIBER_1}),
          ok("FIREARMFEATURES", {IDC_FIREARM_POLYMER, IDC_FIREARM_WEIGHT}, {{IDC_FIREARM_WEIGHT_LEVEL, "2"}}),
          ok("AMMOFEATURES", {IDC_AMMO_MORE}, {{IDC_AMMO_COUNT, "10"}}),
          ok("FIREMETHOD", {IDC_METHOD_GAS}), ok("AMMOFEED", {IDC_FEED_TOP}), ok("AMMOLOAD", {IDC_LOAD_CLIP}),
          ok("RECOILFEATURES",
             {IDC_RECOIL_GRIP, IDC_RECOIL_IMPROVED_VENT, IDC_RECOIL_COMPENSATOR, IDC_RECOIL_SHOCK_PADS,
              IDC_RECOIL_SILENCER},
             {{IDC_RECOIL_VENT_LEVEL, "2"}, {IDC_RECOIL_COMPENSATOR_LEVEL, "3"}, {IDC_RECOIL_SHOCK_LEVEL, "2"}}),
          ok("TARGSEC",
             {IDC_SECURITY_SMARTGUN, IDC_SECURITY_LEVEL_2, IDC_SECURITY_INTERNAL, IDC_SECURITY_BIOMETRIC,
              IDC_SECURITY_IMPROVED, IDC_SECURITY_TRANSPONDER}),
          ok("TARGETING", {IDC_TARGET_YES, IDC_TARGET_UNDER_LASER, IDC_TARGET_AMPLIFIER}),
          ok("FINALWEPMODI", {IDC_FINAL_BRAND})}},
        {"civilian_light_pistol", 2,
         {ok("CALLP", {IDC_CALIBER_3}),
          ok("FIREARMFEATURES", {IDC_FIREARM_TOP, IDC_FIREARM_COMPACT}, {{IDC_FIREARM_COMPACT_LEVEL, "1"}}),
          ok("FIREMODE", {IDC_FIREMODE_SINGLE}), ok("FIREMETHOD", {IDC_METHOD_RECOIL}),
          ok("RECOILFEATURES", {IDC_RECOIL_GRIP, IDC_RECOIL_VENT}), ok("TARGSEC", {IDC_SECURITY_TRANSPONDER}),
          ok("TARGETING", {IDC_TARGET_NO, IDC_TARGET_UNDER_LASER}), ok("FINALWEPMODI", {IDC_FINAL_BRAND})}},
        // Closed by its close box after choices: nothing of them applies.
        {"automatic_pistol_closed_in_firearm_features", 3,
         {DialogStep{"FIREARMFEATURES", {IDC_FIREARM_CERAMIC}, {{IDC_FIREARM_WEIGHT_LEVEL, "3"}}, true}}},
        {"shotgun_caliber_cancelled", 6,
         {DialogStep{"CALSH", {IDC_CALIBER_2}, {}, true}, ok("FIREARMFEATURES", {IDC_FIREARM_STEEL}),
          ok("FIREMODE", {IDC_FIREMODE_BURST}), ok("AMMOLOAD", {IDC_LOAD_MAGAZINE}, {{IDC_LOAD_MAGAZINE_SIZE, "3"}}),
          ok("FINALWEPMODI", {IDC_FINAL_IMITATION})}},
        {"hold_out_by_enter", 1,
         {ok("CALHO", {IDC_CALIBER_3}),
          ok("FIREARMFEATURES", {IDC_FIREARM_CERAMIC, IDC_FIREARM_COMPACT}, {{IDC_FIREARM_COMPACT_LEVEL, "2"}}),
          ok("AMMOFEATURES", {IDC_AMMO_LESS}, {{IDC_AMMO_COUNT, "1"}})}},
        {"submachine_gun_external_link", 5,
         {ok("CALSMG", {IDC_CALIBER_2}),
          ok("TARGSEC",
             {IDC_SECURITY_SMARTGUN, IDC_SECURITY_LEVEL_1, IDC_SECURITY_EXTERNAL, IDC_SECURITY_PLACE_TOP}),
          ok("TARGETING", {IDC_TARGET_YES, IDC_TARGET_AMPLIFIER}), ok("FINALWEPMODI", {IDC_FINAL_SOTA})}},
        // The two classes the Windows run leaves out, which the browser edition's run covers as well.
        {"sporting_rifle_break_action", 7,
         {ok("CALSR", {IDC_CALIBER_1}), ok("FIREMODE", {IDC_FIREMODE_SEMI}), ok("AMMOFEED", {IDC_FEED_REVERSED}),
          ok("AMMOLOAD", {IDC_LOAD_BREAK}, {{IDC_LOAD_BARRELS, "2"}}),
          ok("RECOILFEATURES", {IDC_RECOIL_GRIP, IDC_RECOIL_SILENCER}), ok("FINALWEPMODI", {IDC_FINAL_FLOODED})}},
        {"sniper_rifle_revolver", 8,
         {ok("CALSN", {IDC_CALIBER_3}), ok("FIREARMFEATURES", {IDC_FIREARM_STOCK, IDC_FIREARM_STEEL}),
          ok("AMMOLOAD", {IDC_LOAD_REVOLVER}), ok("TARGETING", {IDC_TARGET_YES, IDC_TARGET_THERMAL}),
          ok("FINALWEPMODI", {IDC_FINAL_NEARLY_SOTA})}},
    };

    for (const EndToEndDesign &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        runDesign(row.weaponClass, row.chosen);
        EXPECT_EQ(toUtf8(dataSheet()), toUtf8(expectedSheet(row.name)));
    }
}
