// The dialog chain of a new design: which dialogs show in which order, what Cancel skips, and whole
// designs through every dialog down to the bytes of the data sheet.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

using namespace wizardtest;

namespace {

using ChainTest = WizardTest;

// Taken from the chain's own list, so the tests that use it follow a change of order by
// themselves. The order is pinned separately, by the test that spells out the ten names.
const std::vector<std::string> tenFeatureDialogs(featureDialogChain.begin(), featureDialogChain.end());

// Turns template names into steps that press OK without choosing anything, in the order given.
std::vector<DialogStep> allOk(std::vector<std::string> names)
{
    std::vector<DialogStep> steps;
    for (const std::string &name : names)
        steps.push_back(ok(name));
    return steps;
}

} // namespace

TEST_F(ChainTest, EachClassOpensItsOwnCaliberDialogFirst)
{
    struct Row {
        int weaponClass;
        const char *caliberTemplate;   // "" for none
    } rows[] = {
        {1, "CALHO"}, {2, "CALLP"}, {3, ""},    {4, "CALHP"}, {5, "CALSMG"},
        {6, "CALSH"}, {7, "CALSR"}, {8, "CALSN"}, {9, "CALAR"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.weaponClass);
        resetWizardState();
        std::vector<DialogStep> steps;
        // Class 3 has no caliber dialog, so its list begins with the first feature dialog.
        if (row.caliberTemplate[0] != '\0')
            steps.push_back(ok(row.caliberTemplate));
        // Cancel in the first feature dialog ends the chain, which keeps each run down to the
        // dialog under test and the one after it.
        steps.push_back(cancel("FIREARMFEATURES"));
        runChain(row.weaponClass, steps);
    }
}

// The one place the order stands apart from the chain's own list: what the user meets, as fixed.
TEST_F(ChainTest, OkEverywhereShowsAllTenFeatureDialogsInOrder)
{
    std::vector<DialogStep> steps = {ok("CALSMG")};
    for (const DialogStep &step : allOk({"FIREARMFEATURES", "AMMOFEATURES", "FIREMODE", "FIREMETHOD", "AMMOFEED",
                                         "AMMOLOAD", "RECOILFEATURES", "TARGSEC", "TARGETING", "FINALWEPMODI"}))
        steps.push_back(step);
    // Class 5 is the submachine gun, so CALSMG comes before the ten feature dialogs.
    runChain(5, steps);
    EXPECT_EQ(int(continueWizard), 1);
}

TEST_F(ChainTest, CancelInTheCaliberDialogChangesNothingAndTheChainGoesOn)
{
    // Cancel here differs from Cancel in a feature dialog: it drops only the caliber, and
    // FIREARMFEATURES still has to open. That dialog is then cancelled to end the run without
    // changing the design.
    runChain(1, {{"CALHO", {IDC_CALIBER_6}, {}, true}, cancel("FIREARMFEATURES")});
    // Compared with a freshly seeded design, so a leftover .50 in the text, the rounds or the cost
    // would show.
    EXPECT_EQ(describe(weaponDesign), describe(seeded(1)));
}

TEST_F(ChainTest, CancelSkipsEveryLaterDialog)
{
    struct Row {
        const char *name;
        std::size_t cancelAt;   // index into the ten feature dialogs
    } rows[] = {
        {"in the first feature dialog", 0},
        {"in the fire mode dialog", 2},
        {"in the ammunition holder dialog", 5},
        {"in the last dialog", 9},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        std::vector<DialogStep> steps = {ok("CALAR")};
        // OK in the dialogs before the one to cancel. With cancelAt 2, FIREARMFEATURES and
        // AMMOFEATURES get OK and the third, FIREMODE, gets Cancel. The list of steps ends there,
        // as no later dialog may open.
        for (std::size_t i = 0; i < row.cancelAt; ++i)
            steps.push_back(ok(tenFeatureDialogs[i]));
        steps.push_back(cancel(tenFeatureDialogs[row.cancelAt]));
        runChain(9, steps);
        EXPECT_EQ(int(continueWizard), 0);
    }
}

TEST_F(ChainTest, CancelInTheFirstFeatureDialogKeepsTheCaliberAndStillWritesTheSheet)
{
    // The two choices in FIREARMFEATURES are made and then cancelled, so they must not reach the
    // design, while the caliber confirmed one dialog earlier has to stay.
    runChain(9, {ok("CALAR", {IDC_CALIBER_2}),
                 {"FIREARMFEATURES", {IDC_FIREARM_TOP, IDC_FIREARM_CERAMIC}, {}, true}});
    WeaponDesign expected = seeded(9);
    // The cost is not adjusted because the 5.56mm keeps the assault rifle's template cost of 80.
    expected.caliber = "5.56mm -> 8M";
    expected.ammoCapacity = 20;
    EXPECT_EQ(describe(weaponDesign), describe(expected));

    const std::string sheet = dataSheet();
    // Takes the text before the first line end, so the type has to be the very first line of the
    // sheet.
    EXPECT_EQ(sheet.substr(0, sheet.find("\r\n")), "Typ           : Sturmgewehr(mil)");
    EXPECT_NE(sheet.find("Kaliber       : 5.56mm -> 8M\r\n"), std::string::npos);
}

TEST_F(ChainTest, ANewDesignAfterACancelledChainRunsTheWholeChainAgain)
{
    runChain(3, {cancel("FIREARMFEATURES")});
    EXPECT_EQ(int(continueWizard), 0);
    // The state is deliberately not reset between the two runs: the first leaves continueWizard at
    // 0, and the second has to show its dialogs in spite of that. Class 3 has no caliber dialog,
    // so the ten names are its whole chain.
    runChain(3, allOk(tenFeatureDialogs));
    EXPECT_EQ(int(continueWizard), 1);
}

TEST_F(ChainTest, WholeDesignsGiveTheirDataSheetByteForByte)
{
    struct Row {
        const char *name;
        int weaponClass;
        std::vector<DialogStep> chosen;   // every other dialog gets a plain OK
        // Later dialogs overwrite earlier ones. The rifle gets 8 rounds from its caliber and 4
        // more from AMMOFEATURES, yet the level 3 drum makes it 30; the shotgun's 8 become 2 with
        // two barrels. The price line is the design cost times 15 on the first sheet (143 gives
        // 2145) and times 20 on the second (135 gives 2700).
        std::vector<std::string> sheet;   // UTF-8 lines
    } rows[] = {
        {"sporting rifle through every dialog",
         7,
         {
             ok("CALSR", {IDC_CALIBER_2}),
             ok("FIREARMFEATURES", {IDC_FIREARM_STOCK, IDC_FIREARM_POLYMER, IDC_FIREARM_COMPACT},
                {{IDC_FIREARM_COMPACT_LEVEL, "2"}}),
             ok("AMMOFEATURES", {IDC_AMMO_MORE}, {{IDC_AMMO_COUNT, "4"}}),
             ok("FIREMODE", {IDC_FIREMODE_SINGLE}),
             ok("FIREMETHOD", {IDC_METHOD_GAS}),
             ok("AMMOFEED", {IDC_FEED_REVERSED}),
             ok("AMMOLOAD", {IDC_LOAD_DRUM}, {{IDC_LOAD_DRUM_LEVEL, "3"}}),
         },
         {
             "Typ           : Sportgewehr(sec)",
             "Modus         : EM",
             "Tarn          : 3",
             "Gewicht       :  4.74 kg",
             "Munition      : 30",
             "Kaliber       : .308 -> 8S (Trommel Magazin Level 3)",
             "Design Kosten : 143",
             "Kosten        :   2145 =Y=",
             "Extras        : Polymehr(2)Konstruktion; ",
             "Freie Plätze",
             "    Top       : free",
             "    Under     : free",
             "    Grip      : free",
             "    Stock     : NA",
             "    Barrel    : free",
             "",
             "",
             "Verfügbarkeit : 4/24 Stunden",
             "Straßenindex : 1.00",
             "",
             "Den Spielleitern steht es frei die Werte für ihre Kampange",
             "zu modifizieren. Sie dienen nur als Richtwerte ;-)",
             "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-",
             "Erstellt mit Varnholt V1.02",
         }},
        {"ceramic shotgun with a break action, cancelled at the recoil dialog",
         6,
         {
             ok("CALSH", {IDC_CALIBER_2}),
             ok("FIREARMFEATURES", {IDC_FIREARM_CERAMIC}),
             ok("FIREMODE", {IDC_FIREMODE_BURST}),
             ok("AMMOLOAD", {IDC_LOAD_BREAK}, {{IDC_LOAD_BARRELS, "2"}}),
             cancel("RECOILFEATURES"),
         },
         {
             "Typ           : Shotgun(mil)",
             "Modus         : HM/SM",
             "Tarn          : 2",
             "Gewicht       :  5.60 kg",
             "Munition      : 2",
             "Kaliber       : 12gauge -> 10S (2 Läufe)",
             "Design Kosten : 135",
             "Kosten        :   2700 =Y=",
             "Extras        : Keramik(2)Konstruktion; ",
             "Freie Plätze",
             "    Top       : free",
             "    Under     : NA",
             "    Grip      : NA",
             "    Stock     : NA",
             "    Barrel    : free",
             "",
             "",
             "Verfügbarkeit : 5/3 Tag(e)",
             "Straßenindex : 1.00",
             "",
             "Den Spielleitern steht es frei die Werte für ihre Kampange",
             "zu modifizieren. Sie dienen nur als Richtwerte ;-)",
             "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-",
             "Erstellt mit Varnholt V1.02",
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        // In the second design AMMOFEATURES, FIREMETHOD and AMMOFEED are not listed and so get a
        // plain OK. Its Cancel comes after the break action, so the two barrels are kept on the
        // sheet.
        runDesign(row.weaponClass, row.chosen);
        // Compares the whole sheet at once, so blank lines, padding, line ends and the encoding of
        // the umlauts count as well.
        EXPECT_EQ(dataSheet(), sheetOf(row.sheet));
    }
}
