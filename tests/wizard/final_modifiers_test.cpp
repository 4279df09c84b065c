// The final modifiers dialog on its real template, driven as a user does: each market modifier with its
// 8-bit products and divisions, the two availability clamps of every OK, and a Cancel that leaves even
// the clamps undone.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <functional>
#include <string>
#include <vector>

using namespace wizardtest;

namespace {

// Each row gives the record before the dialog, the buttons clicked and the values OK must leave
// behind. Availability rating and time hold 0 to 255, so the rows sit on both sides of the point
// where a product leaves that range.
struct ModifierCase {
    std::string name;
    const char *legality;
    int rating;
    int time;
    double streetIndex;
    // The rows use 0 or 250. At 250, five characters are left before the limit of 255, so "SOTA; "
    // arrives as "SOTA;" and "Markenname; " as "Marke".
    std::size_t extrasLength;   // notes already there, as that many "e"
    // Clicked in this order. The modifiers exclude one another, so {sota, imitation} must give the
    // imitation's values alone: cost factor 0.6 and no "SOTA; " in extras.
    std::vector<int> clicks;
    // expected
    double costFactor;
    // The rating after wrapping and then clamping to at least 2: 86 * 3 = 258 wraps to 2, while
    // half of 3 rounds down to 1 and is raised to 2.
    int ratingAfter;
    // The lower limit for the time is 1, also applied last: 128 * 2 = 256 wraps to 0 and ends as
    // 1.
    int timeAfter;
    double streetIndexAfter;
    std::string appended;       // what follows the earlier notes in extras
};

// The fields are set after seeding so that the row's values replace the seeded ones. Legality is a
// parameter because the brand name depends on it: on mil, time 4 becomes 6 and the street index
// doubles; on civ and sec, time 3 becomes 2 and the index is halved.
void prepare(const char *legality, int rating, int time, double streetIndex, std::size_t extrasLength)
{
    resetWizardState();
    seedDesign(sportingRifle);
    WeaponDesign &d = weaponDesign;
    d.legality = legality;
    d.availabilityRating = rating;
    d.availabilityTime = time;
    d.streetIndex = streetIndex;
    d.extras = std::string(extrasLength, 'e');
}

} // namespace

TEST(FinalModifiersDialog, RescalesAvailabilityAndPricingThenClamps)
{
    const int sota = IDC_FINAL_SOTA, nearlySota = IDC_FINAL_NEARLY_SOTA, flooded = IDC_FINAL_FLOODED;
    const int brand = IDC_FINAL_BRAND, imitation = IDC_FINAL_IMITATION;

    // Products that stay undivided wrap at 256, but those that are divided afterwards must not
    // wrap first. A rating of 100 that is no longer quite SOTA gives 300 / 4 = 75; wrapped to 44
    // before the division it would give 11. Divisions round down.
    const ModifierCase rows[] = {
        {"no modifier", "civ", 5, 3, 2.0, 0, {}, 1.0, 5, 3, 2.0, ""},
        {"no modifier, rating 1 and time 0 clamped", "civ", 1, 0, 2.0, 0, {}, 1.0, 2, 1, 2.0, ""},
        {"no modifier, rating 0 clamped", "mil", 0, 7, 2.0, 0, {}, 1.0, 2, 7, 2.0, ""},

        {"SOTA", "civ", 5, 3, 2.0, 0, {sota}, 3.0, 15, 6, 4.0, "SOTA; "},
        {"SOTA, rating 85", "civ", 85, 3, 2.0, 0, {sota}, 3.0, 255, 6, 4.0, "SOTA; "},
        {"SOTA, rating 86 wraps to 2", "civ", 86, 3, 2.0, 0, {sota}, 3.0, 2, 6, 4.0, "SOTA; "},
        {"SOTA, rating 87 wraps to 5", "civ", 87, 3, 2.0, 0, {sota}, 3.0, 5, 6, 4.0, "SOTA; "},
        {"SOTA, time 127", "civ", 5, 127, 2.0, 0, {sota}, 3.0, 15, 254, 4.0, "SOTA; "},
        {"SOTA, time 128 wraps to 0, raised to 1", "civ", 5, 128, 2.0, 0, {sota}, 3.0, 15, 1, 4.0, "SOTA; "},
        {"SOTA, time 129 wraps to 2", "civ", 5, 129, 2.0, 0, {sota}, 3.0, 15, 2, 4.0, "SOTA; "},
        {"SOTA on 250 characters of notes", "civ", 5, 3, 2.0, 250, {sota}, 3.0, 15, 6, 4.0, "SOTA;"},

        {"no longer quite SOTA", "civ", 5, 3, 2.0, 0, {nearlySota}, 0.65, 3, 2, 2.0, ""},
        {"no longer quite SOTA, products above 255", "civ", 100, 100, 2.0, 0, {nearlySota}, 0.65, 75, 80, 2.0, ""},
        {"no longer quite SOTA, rating 2 and time 1 clamped", "civ", 2, 1, 2.0, 0, {nearlySota}, 0.65, 2, 1, 2.0, ""},

        {"flooded market", "civ", 5, 3, 2.0, 0, {flooded}, 3.0, 4, 2, 1.5, ""},
        {"flooded market, products above 255", "civ", 200, 200, 2.0, 0, {flooded}, 3.0, 160, 150, 1.5, ""},
        {"flooded market, rating 2 and time 1 clamped", "civ", 2, 1, 2.0, 0, {flooded}, 3.0, 2, 1, 1.5, ""},

        {"brand name on mil", "mil", 5, 4, 2.0, 0, {brand}, 1.5, 5, 6, 4.0, "Markenname; "},
        {"brand name on mil, time 170", "mil", 5, 170, 2.0, 0, {brand}, 1.5, 5, 255, 4.0, "Markenname; "},
        {"brand name on mil, time 171 wraps to 0, raised to 1", "mil", 5, 171, 2.0, 0, {brand}, 1.5, 5, 1, 4.0, "Markenname; "},
        {"brand name on mil, time 200 wraps to 44", "mil", 5, 200, 2.0, 0, {brand}, 1.5, 5, 44, 4.0, "Markenname; "},
        {"brand name on civ", "civ", 5, 3, 2.0, 0, {brand}, 0.8, 5, 2, 1.0, "Markenname; "},
        {"brand name on sec, product above 255", "sec", 5, 100, 2.0, 0, {brand}, 0.8, 5, 80, 1.0, "Markenname; "},
        {"brand name on civ, time 1 clamped", "civ", 5, 1, 2.0, 0, {brand}, 0.8, 5, 1, 1.0, "Markenname; "},
        {"brand name keeps rating 1, clamped to 2", "sec", 1, 3, 2.0, 0, {brand}, 0.8, 2, 2, 1.0, "Markenname; "},
        {"brand name on 250 characters of notes", "mil", 5, 4, 2.0, 250, {brand}, 1.5, 5, 6, 4.0, "Marke"},

        {"cheap imitation", "civ", 5, 3, 1.0, 0, {imitation}, 0.6, 2, 2, 0.6, ""},
        {"cheap imitation, rating 3 clamped", "civ", 3, 3, 1.0, 0, {imitation}, 0.6, 2, 2, 0.6, ""},
        {"cheap imitation, products above 255", "civ", 255, 255, 1.0, 0, {imitation}, 0.6, 127, 191, 0.6, ""},
        {"cheap imitation, time 1 clamped", "civ", 5, 1, 1.0, 0, {imitation}, 0.6, 2, 1, 0.6, ""},

        {"SOTA changed to cheap imitation", "civ", 5, 3, 1.0, 0, {sota, imitation}, 0.6, 2, 2, 0.6, ""},
    };

    for (const ModifierCase &row : rows) {
        SCOPED_TRACE(row.name);
        prepare(row.legality, row.rating, row.time, row.streetIndex, row.extrasLength);
        // The lambda edits a record to what OK should produce; a field it doesn't set is expected
        // to keep its prepared value.
        expectDialogChanges(ok("FINALWEPMODI", row.clicks), FinalModifiersDialog, [&row](WeaponDesign &d) {
            d.costFactor = row.costFactor;
            d.availabilityRating = row.ratingAfter;
            d.availabilityTime = row.timeAfter;
            d.streetIndex = row.streetIndexAfter;
            d.extras = std::string(row.extrasLength, 'e') + row.appended;
        });
    }
}

TEST(FinalModifiersDialog, CancelAppliesNeitherModifierNorClamps)
{
    struct Row {
        const char *name;
        std::function<void(seam::DialogDriver &)> leave;
    } rows[] = {
        {"Esc", [](seam::DialogDriver &driver) { driver.pressEscape(); }},
        {"close box", [](seam::DialogDriver &driver) { driver.clickCloseBox(); }},
        {"Alt+F4", [](seam::DialogDriver &driver) { driver.altF4(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Rating 0 and time 0 are below both limits, so an OK would raise them to 2 and 1. A
        // Cancel that skipped the modifier but still clamped would therefore show up.
        prepare("civ", 0, 0, 2.0, 0);
        // Set to 1 beforehand, so that the 0 checked below can only come from leaving the dialog.
        continueWizard = 1;
        const std::string before = describe(weaponDesign);

        // The script is registered before DialogBox, which is modal and returns only once the
        // dialog has been closed.
        seam::expectDialog("FINALWEPMODI", [&row](seam::DialogDriver &driver) {
            driver.click(IDC_FINAL_SOTA);
            row.leave(driver);
        });
        DialogBox("FINALWEPMODI", nullptr, FinalModifiersDialog);

        expectShown({"FINALWEPMODI"});
        EXPECT_EQ(continueWizard, 0);
        EXPECT_EQ(describe(weaponDesign), before);
    }
}
