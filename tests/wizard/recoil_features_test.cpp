// The recoil features dialog on its real template, driven as a user does: level fields with their clamps
// and texts kept as typed, the barrel and stock slot tests, and the silencer's price by fire mode.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <string>
#include <vector>

using namespace wizardtest;

namespace {

// Rows state changes relative to the prepared record, mostly with +=. A sporting rifle is seeded
// with concealability 2, civ and "HM", which the absolute values in the table build on.
struct RecoilCase {
    std::string name;
    int weaponClass;
    void (*prepare)(WeaponDesign &);   // record changes after seeding
    std::vector<int> clicks;
    // Level texts go into the fields as a user types them. The dialog uses only the first
    // character, so "12" counts as 1.
    std::vector<Typed> typed;
    void (*change)(WeaponDesign &);    // what OK should do to the prepared record
};

// _cp gives the text in code page 1252, where an umlaut is one byte. The record's length limit
// counts bytes, so a UTF-8 text would be cut at a different place. Being at namespace scope, the
// constant can be used in the table's lambdas without a capture, which keeps them convertible to
// function pointers.
const std::string gripNote = "Persönlicher Griff: -1 Rückstoß; "_cp;
const std::string silenced = "interner Schalldämpfer"_cp;

} // namespace

TEST(RecoilFeaturesDialog, AppliesEachFeatureByItsLevelAndSlot)
{
    const int grip = IDC_RECOIL_GRIP, vent = IDC_RECOIL_VENT, improved = IDC_RECOIL_IMPROVED_VENT;
    const int noVent = IDC_RECOIL_NO_VENT, compensator = IDC_RECOIL_COMPENSATOR;
    const int pads = IDC_RECOIL_SHOCK_PADS, silencer = IDC_RECOIL_SILENCER;
    const int ventLevel = IDC_RECOIL_VENT_LEVEL, compensatorLevel = IDC_RECOIL_COMPENSATOR_LEVEL;
    const int padsLevel = IDC_RECOIL_SHOCK_LEVEL;

    // The level fields treat bad input differently. A vent turns an empty field, 0 or a letter
    // into level 1. Compensator and shock pads charge nothing for an empty level but still write
    // their text with the empty brackets. Levels that are too high are lowered to the maximum: 3
    // for vents, 5 for the compensator and 2 for the pads.
    const RecoilCase rows[] = {
        {"nothing chosen", sportingRifle, nothing, {}, {}, nothing},
        {"no vent with a level typed", sportingRifle, nothing, {noVent}, {{ventLevel, "3"}}, nothing},
        {"vent taken back by no vent", sportingRifle, nothing, {vent, noVent}, {}, nothing},
        {"personal grip", sportingRifle, nothing, {grip}, {},
         [](WeaponDesign &d) { d.designCost += 1; d.extras = gripNote; }},

        {"gas vent, empty level is 1", sportingRifle, nothing, {vent}, {},
         [](WeaponDesign &d) { d.designCost += 25; d.weight += 0.15; d.slotBarrel = "Gas Ventil (1)"; }},
        {"gas vent, level 0 is 1", sportingRifle, nothing, {vent}, {{ventLevel, "0"}},
         [](WeaponDesign &d) { d.designCost += 25; d.weight += 0.15; d.slotBarrel = "Gas Ventil (1)"; }},
        {"gas vent, a letter is 1", sportingRifle, nothing, {vent}, {{ventLevel, "x"}},
         [](WeaponDesign &d) { d.designCost += 25; d.weight += 0.15; d.slotBarrel = "Gas Ventil (1)"; }},
        {"gas vent, 12 is read as 1", sportingRifle, nothing, {vent}, {{ventLevel, "12"}},
         [](WeaponDesign &d) { d.designCost += 25; d.weight += 0.15; d.slotBarrel = "Gas Ventil (1)"; }},
        {"gas vent, level 2", sportingRifle, nothing, {vent}, {{ventLevel, "2"}},
         [](WeaponDesign &d) { d.designCost += 50; d.weight += 0.30; d.slotBarrel = "Gas Ventil (2)"; }},
        {"gas vent, level 3", sportingRifle, nothing, {vent}, {{ventLevel, "3"}},
         [](WeaponDesign &d) {
             // A gas vent costs 25 and weighs 0.15 per level. Concealability drops by 1 at level 3
             // only; levels 1 and 2 leave it alone.
             d.designCost += 75;
             d.weight += 0.45;
             d.concealability = 1;
             d.slotBarrel = "Gas Ventil (3)";
         }},
        {"gas vent, 7 is capped at 3", sportingRifle, nothing, {vent}, {{ventLevel, "7"}},
         [](WeaponDesign &d) {
             // A typed 7 is lowered to 3, and the slot text shows the lowered level as well, not
             // what was typed.
             d.designCost += 75;
             d.weight += 0.45;
             d.concealability = 1;
             d.slotBarrel = "Gas Ventil (3)";
         }},

        {"improved vent, empty level is 1", sportingRifle, nothing, {improved}, {},
         [](WeaponDesign &d) { d.designCost += 15; d.weight += 0.15; d.slotBarrel = "verb. Gas Ventil (1)"; }},
        {"improved vent, level 2", sportingRifle, nothing, {improved}, {{ventLevel, "2"}},
         [](WeaponDesign &d) {
             // The improved vent costs 15 per level but shows earlier: concealability drops by 1
             // at level 2 and by 2 at level 3.
             d.designCost += 30;
             d.weight += 0.30;
             d.concealability = 1;
             d.slotBarrel = "verb. Gas Ventil (2)";
         }},
        {"improved vent, level 3", sportingRifle, nothing, {improved}, {{ventLevel, "3"}},
         [](WeaponDesign &d) {
             d.designCost += 45;
             d.weight += 0.45;
             d.concealability = 0;
             d.slotBarrel = "verb. Gas Ventil (3)";
         }},
        {"improved vent, 9 is capped at 3", sportingRifle, nothing, {improved}, {{ventLevel, "9"}},
         [](WeaponDesign &d) {
             d.designCost += 45;
             d.weight += 0.45;
             d.concealability = 0;
             d.slotBarrel = "verb. Gas Ventil (3)";
         }},

        {"vent and silencer on a barrel marked NA", sportingRifle, [](WeaponDesign &d) { d.slotBarrel = "NA"; },
         {vent, silencer}, {{ventLevel, "2"}}, nothing},
        {"improved vent and silencer on an occupied barrel", sportingRifle,
         [](WeaponDesign &d) { d.slotBarrel = "Bajonett"; }, {improved, silencer}, {}, nothing},
        {"vent takes the barrel before the silencer", sportingRifle, nothing, {vent, silencer}, {{ventLevel, "2"}},
         [](WeaponDesign &d) { d.designCost += 50; d.weight += 0.30; d.slotBarrel = "Gas Ventil (2)"; }},
        {"improved vent takes the barrel before the silencer", sportingRifle, nothing, {improved, silencer},
         {{ventLevel, "3"}},
         [](WeaponDesign &d) {
             // Only the vent's price of 3 * 15 is added. It has filled the barrel slot by the time
             // the silencer looks for an empty one, so the silencer adds no cost or weight and
             // legality stays civ.
             d.designCost += 45;
             d.weight += 0.45;
             d.concealability = 0;
             d.slotBarrel = "verb. Gas Ventil (3)";
         }},

        {"compensator, empty level", sportingRifle, nothing, {compensator}, {},
         [](WeaponDesign &d) { d.extras = " Interner Rückstoßkompensator ();"_cp; }},
        {"compensator, a letter is kept as typed", sportingRifle, nothing, {compensator}, {{compensatorLevel, "x"}},
         [](WeaponDesign &d) { d.extras = " Interner Rückstoßkompensator (x);"_cp; }},
        {"compensator, level 0", sportingRifle, nothing, {compensator}, {{compensatorLevel, "0"}},
         [](WeaponDesign &d) { d.extras = " Interner Rückstoßkompensator (0);"_cp; }},
        {"compensator, level 3", sportingRifle, nothing, {compensator}, {{compensatorLevel, "3"}},
         [](WeaponDesign &d) {
             // The compensator costs 35 and weighs 0.25 per level. It needs no slot: its note goes
             // to extras, with the leading space as part of the text.
             d.designCost += 105;
             d.weight += 0.75;
             d.extras = " Interner Rückstoßkompensator (3);"_cp;
         }},
        {"compensator, 9 is capped at 5", sportingRifle, nothing, {compensator}, {{compensatorLevel, "9"}},
         [](WeaponDesign &d) {
             // The 9 counts as 5, so 5 * 35 = 175 and 5 * 0.25 = 1.25, and the note says 5 too.
             d.designCost += 175;
             d.weight += 1.25;
             d.extras = " Interner Rückstoßkompensator (5);"_cp;
         }},
        {"compensator level without its box", sportingRifle, nothing, {}, {{compensatorLevel, "3"}}, nothing},

        {"shock pads, empty level", sportingRifle, nothing, {pads}, {},
         [](WeaponDesign &d) { d.slotStock = "Shockpolster Level()"; }},
        {"shock pads, level 1", sportingRifle, nothing, {pads}, {{padsLevel, "1"}},
         [](WeaponDesign &d) { d.designCost += 5; d.weight += 0.1; d.slotStock = "Shockpolster Level(1)"; }},
        {"shock pads, 5 is capped at 2", sportingRifle, nothing, {pads}, {{padsLevel, "5"}},
         [](WeaponDesign &d) { d.designCost += 10; d.weight += 0.2; d.slotStock = "Shockpolster Level(2)"; }},
        {"shock pads on a stock marked NA", sportingRifle, [](WeaponDesign &d) { d.slotStock = "NA"; }, {pads},
         {{padsLevel, "1"}}, nothing},

        {"silencer on HM", sportingRifle, nothing, {silencer}, {},
         [](WeaponDesign &d) {
             // The price depends on the fire modes: 50 for "HM" or "EM" alone, 75 as soon as a
             // further mode follows, as in "HM/SM". Weight, concealability and slot text are the
             // same in both cases.
             d.designCost += 50;
             d.weight += 0.15;
             d.concealability = 1;
             d.slotBarrel = silenced;
             // A silencer raises civ to sec. It doesn't lower a stricter legality, as the assault
             // rifle row with mil shows.
             d.legality = "sec";
         }},
        {"silencer on EM", sportingRifle, [](WeaponDesign &d) { d.fireModes = "EM"; }, {silencer}, {},
         [](WeaponDesign &d) {
             d.designCost += 50;
             d.weight += 0.15;
             d.concealability = 1;
             d.slotBarrel = silenced;
             d.legality = "sec";
         }},
        {"silencer on HM/SM", sportingRifle, [](WeaponDesign &d) { d.fireModes = "HM/SM"; }, {silencer}, {},
         [](WeaponDesign &d) {
             d.designCost += 75;
             d.weight += 0.15;
             d.concealability = 1;
             d.slotBarrel = silenced;
             d.legality = "sec";
         }},
        {"silencer on EM/SM", sportingRifle, [](WeaponDesign &d) { d.fireModes = "EM/SM"; }, {silencer}, {},
         [](WeaponDesign &d) {
             d.designCost += 75;
             d.weight += 0.15;
             d.concealability = 1;
             d.slotBarrel = silenced;
             d.legality = "sec";
         }},
        {"silencer on HM/SM/AM keeps mil", assaultRifle, nothing, {silencer}, {},
         [](WeaponDesign &d) { d.designCost += 75; d.weight += 0.15; d.concealability = 1; d.slotBarrel = silenced; }},
        {"silencer with concealability 0 wraps", sportingRifle, [](WeaponDesign &d) { d.concealability = 0; },
         {silencer}, {},
         [](WeaponDesign &d) {
             d.designCost += 50;
             d.weight += 0.15;
             // Concealability is an unsigned 8-bit value without a lower limit here, so 0 - 1
             // becomes 255.
             d.concealability = 255;
             d.slotBarrel = silenced;
             d.legality = "sec";
         }},

        {"every feature together", sportingRifle, nothing, {grip, improved, compensator, pads, silencer},
         {{ventLevel, "2"}, {compensatorLevel, "3"}, {padsLevel, "2"}},
         [](WeaponDesign &d) {
             // Grip 1, improved vent 2 * 15, compensator 3 * 35 and pads 2 * 5, together 146. The
             // silencer is ticked too but finds the barrel taken, so neither its price nor sec
             // appears.
             d.designCost += 1 + 30 + 105 + 10;
             d.weight += 0.30 + 0.75 + 0.2;
             // The improved vent at level 2 accounts for this drop from 2 to 1; a silencer would
             // have taken one more.
             d.concealability = 1;
             d.slotBarrel = "verb. Gas Ventil (2)";
             d.slotStock = "Shockpolster Level(2)";
             // The grip note comes first. It ends with a space and the compensator note starts
             // with one, so two spaces stand between them.
             d.extras = gripNote + " Interner Rückstoßkompensator (3);"_cp;
         }},
        {"grip note cut at 255 characters", sportingRifle, [](WeaponDesign &d) { d.extras = std::string(240, 'x'); },
         {grip}, {},
         [](WeaponDesign &d) { d.designCost += 1; d.extras = std::string(240, 'x') + "Persönlicher Gr"_cp; }},
    };

    for (const RecoilCase &row : rows) {
        SCOPED_TRACE(row.name);
        resetWizardState();
        seedDesign(row.weaponClass);
        // Has to come between seeding and the dialog: occupied slots, other fire modes or long
        // notes must already be in the record when OK is handled.
        row.prepare(weaponDesign);
        expectDialogChanges(ok("RECOILFEATURES", row.clicks, row.typed), RecoilFeaturesDialog, row.change);
    }
}

// A level character outside ASCII reaches the record as its one code page 1252 byte, the way the edit
// field gives it; pasted, since typing goes key by key.
TEST(RecoilFeaturesDialog, KeepsANonAsciiLevelAsItsCodePageByte)
{
    resetWizardState();
    seedDesign(sportingRifle);
    // The fourth member, false, means OK, and the fifth holds the text to paste. Of "ä7" only the
    // first character is used: it isn't a digit, so cost and weight stay the same, but it's kept
    // in the note. The 7 is dropped and doesn't count as a level.
    expectDialogChanges(DialogStep{"RECOILFEATURES", {IDC_RECOIL_COMPENSATOR}, {}, false,
                                   {{IDC_RECOIL_COMPENSATOR_LEVEL, "ä7"}}},
                        RecoilFeaturesDialog,
                        [](WeaponDesign &d) { d.extras = " Interner Rückstoßkompensator (ä);"_cp; });
}
