// tests/wizard/wizard_driver.h: drives the wizard's real dialogs through the test seam the way a user
// does (clicks, typed text, OK or Esc), checks which dialogs were shown, and reads the data sheet that
// finishDesign writes, in a temporary folder of its own.
#pragma once

#include "platform/test_seam.h"
#include "wizard/chain.h"
#include "wizard/wizard.h"

#include "core/cp1252.h"
#include "core/data_sheet.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace wizardtest {

// Text typed into one edit field (UTF-8, as the user types it).
struct Typed {
    int id;
    std::string utf8;
};

// What the user does in one dialog: clicks the controls in this order, types the texts, pastes the
// pasted ones, then clicks OK, or presses Esc when cancel is set (nothing is clicked or typed first unless
// listed).
struct DialogStep {
    std::string templateName;
    std::vector<int> clicks = {};
    std::vector<Typed> typed = {};
    bool cancel = false;
    std::vector<Typed> pasted = {};
};

inline DialogStep ok(std::string templateName, std::vector<int> clicks = {}, std::vector<Typed> typed = {})
{
    return DialogStep{std::move(templateName), std::move(clicks), std::move(typed), false};
}

inline DialogStep cancel(std::string templateName)
{
    return DialogStep{std::move(templateName), {}, {}, true};
}

inline void perform(seam::DialogDriver &driver, const DialogStep &step)
{
    for (int id : step.clicks)
        driver.click(id);
    for (const Typed &typed : step.typed)
        driver.type(typed.id, typed.utf8);
    for (const Typed &pasted : step.pasted)
        driver.paste(pasted.id, pasted.utf8);
    if (step.cancel)
        driver.pressEscape();
    else
        driver.click(IDOK);
}

// Every dialog of a full chain for the class: its caliber dialog (none for class 3), then the ten.
inline std::vector<std::string> chainTemplates(int weaponClass)
{
    std::vector<std::string> names;
    const char *caliber = classTemplate(weaponClass).caliberTemplate;
    if (caliber[0] != '\0')
        names.push_back(caliber);
    names.insert(names.end(), featureDialogChain.begin(), featureDialogChain.end());
    return names;
}

// The program's state as at start: an empty record, the flags cleared, the seam's queue and log empty.
inline void resetWizardState()
{
    weaponDesign = WeaponDesign{};
    continueWizard = 0;
    exitConfirmed = 0;
    seam::reset();
}

// Every wizard test starts from the program's state at start.
class WizardTest : public testing::Test {
protected:
    void SetUp() override { resetWizardState(); }
};

// For table rows that leave the seeded record as it is.
inline void nothing(WeaponDesign &) {}

// Class numbers the tables use most: the sporting rifle is "civ" with every mount free, "HM" and
// concealability 2; the assault rifle is "mil" with every mount free and "HM/SM/AM".
inline constexpr int sportingRifle = static_cast<int>(WeaponClass::SportingRifle);
inline constexpr int assaultRifle = static_cast<int>(WeaponClass::AssaultRifle);

inline void queue(const std::vector<DialogStep> &steps)
{
    for (const DialogStep &step : steps)
        seam::expectDialog(step.templateName, [step](seam::DialogDriver &driver) { perform(driver, step); });
}

// After a run: exactly these dialogs were shown in this order, none opened unexpectedly, none queued
// is left over.
inline void expectShown(const std::vector<std::string> &expected)
{
    EXPECT_EQ(seam::shownDialogs(), expected);
    EXPECT_TRUE(seam::unexpectedDialogs().empty())
        << "unexpected dialog: " << (seam::unexpectedDialogs().empty() ? "" : seam::unexpectedDialogs()[0]);
    EXPECT_EQ(seam::pendingActions(), 0);
}

inline std::vector<std::string> namesOf(const std::vector<DialogStep> &steps)
{
    std::vector<std::string> names;
    for (const DialogStep &step : steps)
        names.push_back(step.templateName);
    return names;
}

// Runs one dialog on its own, as the chain would (no owner window), with what the user does in it.
inline void runDialog(const DialogStep &step, DialogProc procedure)
{
    seam::reset();
    queue({step});
    DialogBox(step.templateName.c_str(), nullptr, procedure);
    expectShown({step.templateName});
}

// runWizard on a freshly seeded design of the class; the dialogs shown must be exactly steps, in order.
inline void runChain(int weaponClass, const std::vector<DialogStep> &steps)
{
    seam::reset();
    seedDesign(weaponClass);
    queue(steps);
    runWizard(weaponClass, nullptr);
    expectShown(namesOf(steps));
}

// The full chain of the class from a fresh seeding: a dialog named in chosen gets that step, every other
// one a plain OK; after a Cancel in a feature dialog no further dialog may show.
inline void runDesign(int weaponClass, const std::vector<DialogStep> &chosen)
{
    std::vector<DialogStep> steps;
    const std::vector<std::string> names = chainTemplates(weaponClass);
    for (const std::string &name : names) {
        DialogStep step = ok(name);
        for (const DialogStep &choice : chosen) {
            if (choice.templateName == name)
                step = choice;
        }
        steps.push_back(step);
        bool isCaliber = name == names.front() && classTemplate(weaponClass).caliberTemplate[0] != '\0';
        if (step.cancel && !isCaliber)
            break;
    }
    runChain(weaponClass, steps);
}

// Every field of a record, one per line, for whole-record comparisons with readable differences.
inline std::string describe(const WeaponDesign &d)
{
    std::ostringstream out;
    out.precision(17);
    out << "weaponClass " << int(d.weaponClass) << "\nlegality " << d.legality.str() << "\nslotTop "
        << d.slotTop.str() << "\nslotBarrel " << d.slotBarrel.str() << "\nslotUnder " << d.slotUnder.str()
        << "\nslotGrip " << d.slotGrip.str() << "\nslotStock " << d.slotStock.str() << "\ndesignCost "
        << d.designCost << "\nweight " << d.weight << "\nconcealability " << int(d.concealability)
        << "\nfireModes " << d.fireModes.str() << "\ncaliber " << toUtf8(d.caliber.view())
        << "\nammoCapacity " << int(d.ammoCapacity) << "\nextras " << toUtf8(d.extras.view()) << "\nprice "
        << d.price << "\navailabilityTime " << int(d.availabilityTime) << "\navailabilityRating "
        << int(d.availabilityRating) << "\ncostFactor " << d.costFactor << "\nstreetIndex " << d.streetIndex
        << "\navailabilityTimeText " << toUtf8(d.availabilityTimeText.view()) << "\n";
    return out.str();
}

// A record as seeding leaves it for the class, from an otherwise empty record.
inline WeaponDesign seeded(int weaponClass)
{
    WeaponDesign saved = weaponDesign;
    weaponDesign = WeaponDesign{};
    seedDesign(weaponClass);
    WeaponDesign result = weaponDesign;
    weaponDesign = saved;
    return result;
}

// What a dialog should do to the record: sets the fields that change on a copy of the record as the
// dialog found it (nothing for none).
using RecordChange = std::function<void(WeaponDesign &)>;

// Runs one dialog on the record as it stands and compares the whole record afterwards with the record
// as the dialog found it after change: a table row names only the fields its choice changes, and every
// other field is checked unchanged. OK must leave continueWizard set, Cancel cleared.
inline void expectDialogChanges(const DialogStep &step, DialogProc procedure, const RecordChange &change)
{
    WeaponDesign expected = weaponDesign;
    change(expected);
    runDialog(step, procedure);
    EXPECT_EQ(describe(weaponDesign), describe(expected));
    EXPECT_EQ(int(continueWizard), step.cancel ? 0 : 1);
}

// Runs finishDesign in a fresh temporary folder and gives the bytes of the data sheet it wrote ("" and a
// test failure when it could not be written). The current folder is restored and the folder removed.
inline std::string dataSheet()
{
    SheetResult result;
    std::string bytes;
    {
        testsupport::TemporaryFolder folder("varnholt-wizard", true);
        result = finishDesign();
        std::ifstream in(folder.path() / dataSheetName, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_TRUE(result.ok()) << result.reason;
    return bytes;
}

// A data sheet from its lines in UTF-8: each line converted to code page 1252 and ended by CR LF.
inline std::string sheetOf(const std::vector<std::string> &utf8Lines)
{
    std::string bytes;
    for (const std::string &line : utf8Lines)
        bytes += toCp1252(line) + "\r\n";
    return bytes;
}

} // namespace wizardtest
