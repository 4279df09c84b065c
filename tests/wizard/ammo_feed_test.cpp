// AMMOFEED and AMMOLOAD: where the ammunition enters and what holds it, for the classes that have each
// option, with the capacity, the fire modes and the notes on the caliber that the holders bring.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <set>

using namespace wizardtest;

namespace {

using AmmoFeedTest = WizardTest;

} // namespace

TEST_F(AmmoFeedTest, FeedOptionsApplyToTheirClassesOnly)
{
    struct Row {
        const char *name;
        int weaponClass;
        int option;
        // A plain function pointer, so the lambdas in the rows cannot capture anything; this also
        // lets the shared function nothing stand for a class that the option does not apply to.
        void (*change)(WeaponDesign &);
    } rows[] = {
        {"reversed on a sporting rifle", 7, IDC_FEED_REVERSED,
         [](WeaponDesign &d) {
             // Reversed feed adds 15 to the sporting rifle's cost of 75 and 1 to its
             // concealability of 2.
             d.designCost = 90;
             // The product is written out because floating-point multiplication may differ in the
             // last bit from a literal 2.85.
             d.weight = 3.0 * 0.95;
             d.concealability = 3;
         }},
        {"reversed on a submachine gun", 5, IDC_FEED_REVERSED,
         [](WeaponDesign &d) {
             d.designCost = 80;
             d.weight = 3.0 * 0.95;
             d.concealability = 5;
         }},
        {"reversed on a light pistol", 2, IDC_FEED_REVERSED, nothing},
        {"reversed on a shotgun", 6, IDC_FEED_REVERSED, nothing},
        {"top feed on a sniper rifle wraps concealability 0", 8, IDC_FEED_TOP,
         [](WeaponDesign &d) {
             d.designCost = 405;
             // The sniper rifle starts at concealability 0, so taking 1 away wraps the byte to
             // 255. The assault rifle has enough left and simply ends at 1.
             d.concealability = 255;
         }},
        {"top feed on an assault rifle", 9, IDC_FEED_TOP,
         [](WeaponDesign &d) {
             // The assault rifle starts at a cost of 80, so top feed adds 5 here.
             d.designCost = 85;
             d.concealability = 1;
         }},
        {"top feed on a heavy pistol", 4, IDC_FEED_TOP, nothing},
        {"belt feed on a sniper rifle", 8, IDC_FEED_BELT, [](WeaponDesign &d) { d.designCost = 410; }},
        {"belt feed on an assault rifle", 9, IDC_FEED_BELT, nothing},
        {"standard is never read", 9, IDC_FEED_STANDARD, nothing},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(row.weaponClass);
        expectDialogChanges(ok("AMMOFEED", {row.option}), AmmoFeedDialog, row.change);
    }
}

TEST_F(AmmoFeedTest, HoldersApplyToTheirClassesOnly)
{
    struct Row {
        const char *name;
        int option;
        int editId;
        // The classes on which the holder must take effect. The others are tested as well and must
        // stay untouched, so a class missing from a set is a claim too. The clip's empty set means
        // that it applies nowhere.
        std::set<int> classes;
    } rows[] = {
        {"clip, the standard", IDC_LOAD_CLIP, IDC_LOAD_MAGAZINE_SIZE, {}},
        {"magazine", IDC_LOAD_MAGAZINE, IDC_LOAD_MAGAZINE_SIZE, {6, 7, 8, 9}},
        {"drum", IDC_LOAD_DRUM, IDC_LOAD_DRUM_LEVEL, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"break action", IDC_LOAD_BREAK, IDC_LOAD_BARRELS, {1, 6, 7}},
        {"revolver cylinder", IDC_LOAD_REVOLVER, IDC_LOAD_MAGAZINE_SIZE, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Row &row : rows) {
        for (int weaponClass = 1; weaponClass <= weaponClassCount; ++weaponClass) {
            SCOPED_TRACE(std::string(row.name) + " on class " + std::to_string(weaponClass));
            resetWizardState();
            seedDesign(weaponClass);
            weaponDesign.ammoCapacity = 77;   // every holder that applies overwrites it
            // Only the edit field named in the row is filled. The clip and the cylinder take no
            // number from it; they name a field just to fill the column.
            const DialogStep step = ok("AMMOLOAD", {row.option}, {{row.editId, "2"}});
            if (row.classes.count(weaponClass) > 0) {
                runDialog(step, AmmoLoadDialog);
                // With the typed 2, a magazine or a break action gives 2 rounds, a drum 20 and a
                // cylinder 6, so none can end at 77 by chance. The cast to int makes a failure
                // print a number rather than a character.
                EXPECT_NE(int(weaponDesign.ammoCapacity), 77);
            } else {
                // Here 77 has to survive together with the rest of the design, which shows that a
                // refused holder does not touch the capacity either.
                expectDialogChanges(step, AmmoLoadDialog, nothing);
            }
        }
    }
}

TEST_F(AmmoFeedTest, HoldersSetCapacityFireModesAndCaliberNotes)
{
    struct Row {
        const char *name;
        int weaponClass;
        // Runs after seeding and before the dialog, to give the design a caliber text or fire
        // modes for the holder to act on.
        void (*prepare)(WeaponDesign &);
        std::vector<int> clicks;
        std::vector<Typed> typed;
        void (*change)(WeaponDesign &);
    } rows[] = {
        {"magazine on an assault rifle reads one character of 30", 9, nothing, {IDC_LOAD_MAGAZINE},
         {{IDC_LOAD_MAGAZINE_SIZE, "30"}},
         [](WeaponDesign &d) {
             d.weight = 5.5;
             d.concealability = 3;
             d.fireModes = "HM";
             // The magazine size is read from one character only, so the typed 30 arrives as 3.
             d.ammoCapacity = 3;
         }},
        {"magazine on a shotgun is limited to 8", 6, nothing, {IDC_LOAD_MAGAZINE},
         {{IDC_LOAD_MAGAZINE_SIZE, "9"}},
         [](WeaponDesign &d) {
             d.weight = 4.5;
             d.concealability = 3;
             // The limit of 8 belongs to the shotgun: the same typed 9 stays 9 on the sporting
             // rifle below.
             d.ammoCapacity = 8;
         }},
        {"magazine on a shotgun of 5", 6, nothing, {IDC_LOAD_MAGAZINE}, {{IDC_LOAD_MAGAZINE_SIZE, "5"}},
         [](WeaponDesign &d) {
             d.weight = 4.5;
             d.concealability = 3;
             d.ammoCapacity = 5;
         }},
        {"magazine of 9 on a sporting rifle", 7, nothing, {IDC_LOAD_MAGAZINE}, {{IDC_LOAD_MAGAZINE_SIZE, "9"}},
         [](WeaponDesign &d) {
             // A magazine adds half a kilogram and 1 concealability, here to 3.0 kg and 2.
             d.weight = 3.5;
             d.concealability = 3;
             d.ammoCapacity = 9;
         }},
        {"magazine keeps single shot", 6, [](WeaponDesign &d) { d.fireModes = "EM"; }, {IDC_LOAD_MAGAZINE},
         {{IDC_LOAD_MAGAZINE_SIZE, "4"}},
         [](WeaponDesign &d) {
             // The prepared EM is not listed among the changes because the magazine has to leave
             // it alone, while on the assault rifle above the modes end as HM.
             d.weight = 4.5;
             d.concealability = 3;
             d.ammoCapacity = 4;
         }},
        {"magazine with an empty size", 8, nothing, {IDC_LOAD_MAGAZINE}, {},
         [](WeaponDesign &d) {
             d.weight = 5.5;
             d.concealability = 1;
             // An empty field reads as 0. The magazine is fitted all the same, so its weight and
             // concealability count although it holds no rounds.
             d.ammoCapacity = 0;
         }},
        {"drum level 7 is 5", 9, [](WeaponDesign &d) { d.caliber = ".308 -> 8S"; }, {IDC_LOAD_DRUM},
         {{IDC_LOAD_DRUM_LEVEL, "7"}},
         [](WeaponDesign &d) {
             d.weight = 7.0;
             d.concealability = 0;
             d.designCost = 85;
             // The level is limited to 5 before anything uses it, so the note says 5 rather than
             // the typed 7. The capacity follows at ten rounds a level, 50, and the cost goes from
             // 80 to 85.
             d.caliber = ".308 -> 8S (Trommel Magazin Level 5)";
             d.ammoCapacity = 50;
         }},
        {"drum with an empty level", 4, [](WeaponDesign &d) { d.caliber = ".40 -> 9M"; }, {IDC_LOAD_DRUM}, {},
         [](WeaponDesign &d) {
             d.weight = 3.5;
             d.concealability = 3;
             // Level 0 is still a drum: the note is added and the capacity becomes 0.
             d.caliber = ".40 -> 9M (Trommel Magazin Level 0)";
             d.ammoCapacity = 0;
         }},
        {"break action with two barrels on a shotgun", 6, [](WeaponDesign &d) { d.caliber = "12gauge -> 10S"; },
         {IDC_LOAD_BREAK}, {{IDC_LOAD_BARRELS, "2"}},
         [](WeaponDesign &d) {
             d.designCost = 75;
             d.weight = 6.0;
             d.concealability = 0;
             // The note follows whatever caliber text is already there. Its umlaut is why this
             // literal carries the _cp suffix, which the plain ASCII notes do without.
             d.caliber = "12gauge -> 10S (2 Läufe)"_cp;
             d.ammoCapacity = 2;
         }},
        {"break action with three barrels wraps concealability", 6, nothing, {IDC_LOAD_BREAK},
         {{IDC_LOAD_BARRELS, "3"}},
         [](WeaponDesign &d) {
             d.designCost = 80;
             d.weight = 7.0;
             // Compared with the two barrels above, the third adds 5 to the cost and a kilogram,
             // and takes 1 more concealability; from 0 that wraps to 255.
             d.concealability = 255;
             // No caliber was chosen in this row, so the text is the note alone, with its leading
             // blank.
             d.caliber = " (3 Läufe)"_cp;
             d.ammoCapacity = 3;
         }},
        {"break action on a heavy pistol", 4, nothing, {IDC_LOAD_BREAK}, {{IDC_LOAD_BARRELS, "2"}}, nothing},
        {"cylinder on a hold out keeps single shot", 1, [](WeaponDesign &d) { d.caliber = ".22 -> 4L"; },
         {IDC_LOAD_REVOLVER}, {},
         [](WeaponDesign &d) {
             d.designCost = 5;
             d.weight = 0.5 + 0.1;
             d.concealability = 6;
             d.caliber = ".22 -> 4L (Revolver)";
             // The cylinder holds 6 rounds whatever the class, and no size is typed for it.
             d.ammoCapacity = 6;
         }},
        {"cylinder turns HM/SM/AM into HM", 5, [](WeaponDesign &d) { d.fireModes = "HM/SM/AM"; },
         {IDC_LOAD_REVOLVER}, {},
         [](WeaponDesign &d) {
             // Burst and automatic fire are dropped and only HM remains; the single shot of the
             // hold out above is kept.
             d.fireModes = "HM";
             d.designCost = 60;
             d.weight = 3.0 + 0.1;
             d.concealability = 2;
             d.caliber = " (Revolver)";
             d.ammoCapacity = 6;
         }},
        {"a caliber note is cut at 50 characters", 2,
         [](WeaponDesign &d) { d.caliber = std::string(45, 'c'); }, {IDC_LOAD_REVOLVER}, {},
         [](WeaponDesign &d) {
             d.designCost = 20;
             d.weight = 1.0 + 0.1;
             d.concealability = 4;
             // The 45 characters leave room for five more, so the note of eleven is cut after "
             // (Rev".
             d.caliber = std::string(45, 'c') + " (Rev";
             d.ammoCapacity = 6;
         }},
        {"clip, the standard, changes nothing", 9, nothing, {IDC_LOAD_CLIP}, {{IDC_LOAD_MAGAZINE_SIZE, "5"}},
         nothing},
        {"levels without a holder are ignored", 6, nothing, {},
         {{IDC_LOAD_MAGAZINE_SIZE, "5"}, {IDC_LOAD_DRUM_LEVEL, "3"}, {IDC_LOAD_BARRELS, "2"}}, nothing},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(row.weaponClass);
        // Has to come between seeding and the dialog: earlier it would act on a design that
        // seeding is still to fill, later the holder would not see it.
        row.prepare(weaponDesign);
        expectDialogChanges(ok("AMMOLOAD", row.clicks, row.typed), AmmoLoadDialog, row.change);
    }
}

TEST_F(AmmoFeedTest, CancelChangesNothing)
{
    struct Row {
        const char *templateName;
        int id;
        DialogProc procedure;
    } rows[] = {
        {"AMMOFEED", IDC_FEED_REVERSED, AmmoFeedDialog},
        {"AMMOLOAD", IDC_LOAD_REVOLVER, AmmoLoadDialog},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.templateName);
        resetWizardState();
        seedDesign(9);
        // Class 9 accepts the revolver cylinder on OK, as the table of holders shows, so in that
        // row the unchanged design is due to Cancel and not to the class.
        expectDialogChanges({row.templateName, {row.id}, {}, true}, row.procedure, nothing);
    }
}
