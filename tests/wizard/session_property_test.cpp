// Random whole sessions through the real dialogs: several designs in a row on the one record, random
// classes, random clicks, typed levels and Cancels. After every design the data sheet must be well
// formed and the record sound; a cancelled dialog must leave the record as it found it.
// The run is fixed by a seed (VARNHOLT_SESSION_SEED overrides it; every failure names it for a replay);
// VARNHOLT_SESSION_COUNT sets the number of sessions per batch.
#include "wizard_driver.h"

#include "resources/resource_ids.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <set>

using namespace wizardtest;

namespace {

unsigned long environmentNumber(const char *name, unsigned long fallback)
{
    const char *text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    return std::strtoul(text, nullptr, 0);
}

unsigned long baseSeed() { return environmentNumber("VARNHOLT_SESSION_SEED", 20261222); }
int sessionsPerTest() { return static_cast<int>(environmentNumber("VARNHOLT_SESSION_COUNT", 60)); }

// ---------------------------------------------------------------------------------------------------
// What the record may hold once the dialogs have run

// Every text a dialog can leave in each mount slot, besides "free" and "NA".
bool isOccupant(const std::string &slot, std::string_view text)
{
    static const std::set<std::string> top = {
        "externe SGV 1", "externe SGV 2", "Laser Pointer", "Restlichtverstärker"_cp, "Thermografisch ZEF",
    };
    static const std::set<std::string> under = {"externe SGV 1", "externe SGV 2", "Laser Pointer"};
    static const std::set<std::string> grip = {
        "interne SGV 1", "interne SGV 2", "Biometrisches Sicherheitssystem",
        "verbesserte Biometrisches Sicherheitssystem",
    };
    static const std::set<std::string> barrel = {
        "Gas Ventil (1)", "Gas Ventil (2)", "Gas Ventil (3)", "verb. Gas Ventil (1)", "verb. Gas Ventil (2)",
        "verb. Gas Ventil (3)", "interner Schalldämpfer"_cp,
    };
    const std::string value(text);
    if (slot == "Top")
        return top.count(value) > 0;
    if (slot == "Under")
        return under.count(value) > 0;
    if (slot == "Grip")
        return grip.count(value) > 0;
    if (slot == "Barrel")
        return barrel.count(value) > 0;
    // Shock pads keep the one character typed for levels 0 to 2 (any character that is no number gives
    // level 0 and is kept as typed, an empty field gives nothing) and write "2" for a higher level.
    const std::string_view head = "Shockpolster Level(";
    if (text.size() < head.size() + 1 || text.substr(0, head.size()) != head || text.back() != ')')
        return false;
    const std::string_view level = text.substr(head.size(), text.size() - head.size() - 1);
    return level.empty() || (level.size() == 1 && !(level[0] >= '3' && level[0] <= '9'));
}

// The record after a design and finishDesign: legality one of the three codes, every slot "free", "NA"
// or an occupant a dialog places there, fire modes one of the texts the dialogs build.
void expectSoundRecord(const WeaponDesign &d)
{
    EXPECT_TRUE(d.legality == "civ" || d.legality == "sec" || d.legality == "mil") << "legality " << d.legality.str();
    const std::pair<const char *, std::string_view> slots[] = {
        {"Top", d.slotTop.view()},     {"Barrel", d.slotBarrel.view()}, {"Under", d.slotUnder.view()},
        {"Grip", d.slotGrip.view()},   {"Stock", d.slotStock.view()},
    };
    for (const auto &[name, text] : slots)
        EXPECT_TRUE(text == "free" || text == "NA" || isOccupant(name, text))
            << name << " slot holds \"" << toUtf8(text) << "\"";
    static const std::set<std::string> fireModes = {"EM", "HM", "EM/SM", "HM/SM", "HM/SM/AM"};
    EXPECT_EQ(fireModes.count(d.fireModes.str()), 1u) << "fire modes " << d.fireModes.str();
    EXPECT_LE(int(d.concealability), 100);
}

// The sheet: 24 lines, each ended by CR LF and holding no other CR or LF, each with its label, the slot
// lines with the record's slots.
void expectSoundSheet(const std::string &sheet, const WeaponDesign &d)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < sheet.size()) {
        const std::size_t end = sheet.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "the last line has no CR LF";
        lines.push_back(sheet.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 24u);
    for (const std::string &line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a lone CR or LF in \"" << toUtf8(line) << "\"";

    const std::string labels[] = {
        "Typ           : ", "Modus         : ", "Tarn          : ", "Gewicht       : ", "Munition      : ",
        "Kaliber       : ", "Design Kosten : ", "Kosten        : ", "Extras        : ", "Freie Plätze"_cp,
        "    Top       : ", "    Under     : ", "    Grip      : ", "    Stock     : ", "    Barrel    : ",
        "", "", "Verfügbarkeit : "_cp, "Straßenindex : "_cp, "",
        "Den Spielleitern steht es frei die Werte für ihre Kampange"_cp,
        "zu modifizieren. Sie dienen nur als Richtwerte ;-)",
        "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-", "Erstellt mit Varnholt V1.02",
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(0, labels[i].size()), labels[i]) << "line " << i + 1;
        if (labels[i].empty() || i >= 20) {
            EXPECT_EQ(lines[i], labels[i]) << "line " << i + 1;
        }
    }
    EXPECT_EQ(lines[0], "Typ           : " + toCp1252(classTemplate(d.weaponClass).className) + "(" +
                            d.legality.str() + ")");
    EXPECT_EQ(lines[10], labels[10] + d.slotTop.str());
    EXPECT_EQ(lines[11], labels[11] + d.slotUnder.str());
    EXPECT_EQ(lines[12], labels[12] + d.slotGrip.str());
    EXPECT_EQ(lines[13], labels[13] + d.slotStock.str());
    EXPECT_EQ(lines[14], labels[14] + d.slotBarrel.str());
}

// ---------------------------------------------------------------------------------------------------
// A random user

// A level as a user might type it: nothing, digits, signs, "$" and hex letters, blanks, other letters,
// characters the code page has and one it has not ("Ω" reaches the program as "?").
std::string randomLevelText(std::mt19937 &random)
{
    static const std::vector<std::string> pieces = {
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "3", "+", "-", "$", "F", "a", " ", "x",
        "ä", "€", "Ω",
    };
    const int length = std::uniform_int_distribution<int>(0, 4)(random);
    std::string text;
    for (int i = 0; i < length; ++i)
        text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
    return text;
}

bool chance(std::mt19937 &random, double p) { return std::bernoulli_distribution(p)(random); }

// One run of the whole session: the record kept from design to design, as in one run of the program.
struct Session {
    std::mt19937 random;
    std::string log;                            // what the user did, for failure messages
    std::optional<std::string> cancelledFrom;   // the record as a cancelled dialog found it

    // The record as the open dialog finds it must be the one the last Cancel left, if there was one.
    void checkCancelled(const char *where)
    {
        if (cancelledFrom) {
            EXPECT_EQ(describe(weaponDesign), *cancelledFrom) << "a Cancel changed the record (seen " << where << ")";
            cancelledFrom.reset();
        }
    }

    // Sets random states on the dialog's check boxes, radio buttons and edit fields in random order,
    // then OK or one of the three ways to Cancel.
    void act(seam::DialogDriver &driver, bool cancel)
    {
        checkCancelled(("when " + driver.templateName() + " opened").c_str());
        const std::string before = describe(weaponDesign);
        log += driver.templateName() + ":";
        std::vector<std::pair<std::string, std::function<void()>>> steps;
        // The controls of the dialog's template, by their kind.
        using platform::common::ControlKind;
        for (const platform::common::Control &control : seam::dialogTemplate(driver.templateName()).controls) {
            const int id = control.id;
            const ControlKind kind = platform::common::controlKind(control.className, control.style);
            if (kind == ControlKind::RadioButton && chance(random, 0.35)) {
                steps.push_back({"click " + std::to_string(id), [&driver, id] { driver.click(id); }});
            } else if (kind == ControlKind::CheckBox) {
                const int clicks = std::uniform_int_distribution<int>(0, 9)(random);
                if (clicks >= 5)
                    steps.push_back({"click " + std::to_string(id), [&driver, id] { driver.click(id); }});
                if (clicks == 9)
                    steps.push_back({"click " + std::to_string(id), [&driver, id] { driver.click(id); }});
            } else if (kind == ControlKind::Edit && chance(random, 0.75)) {
                const std::string text = randomLevelText(random);
                steps.push_back({"type " + std::to_string(id) + " \"" + text + "\"",
                                 [&driver, id, text] { driver.type(id, text); }});
            }
        }
        std::shuffle(steps.begin(), steps.end(), random);
        for (const auto &[what, step] : steps) {
            log += " " + what + ";";
            step();
        }
        if (!cancel) {
            log += " OK\n";
            driver.click(IDOK);
            return;
        }
        cancelledFrom = before;
        switch (std::uniform_int_distribution<int>(0, 2)(random)) {
        case 0: log += " Esc\n"; driver.pressEscape(); break;
        case 1: log += " close box\n"; driver.clickCloseBox(); break;
        default: log += " Alt+F4\n"; driver.altF4(); break;
        }
    }

    // One design of a random class: the dialogs that must show given the Cancels chosen, each acted on
    // at random; then the sheet and the record are checked.
    void design()
    {
        const int weaponClass = std::uniform_int_distribution<int>(1, weaponClassCount)(random);
        log += "class " + std::to_string(weaponClass) + "\n";
        const std::vector<std::string> chain = chainTemplates(weaponClass);
        const bool hasCaliber = classTemplate(weaponClass).caliberTemplate[0] != '\0';
        std::vector<std::string> shown;
        seam::reset();
        bool lastCancelled = false;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            const bool caliber = hasCaliber && i == 0;
            const bool cancel = chance(random, caliber ? 0.15 : 0.06);
            shown.push_back(chain[i]);
            seam::expectDialog(chain[i], [this, cancel](seam::DialogDriver &driver) { act(driver, cancel); });
            lastCancelled = cancel;
            if (cancel && !caliber)
                break;
        }

        seedDesign(weaponClass);
        runWizard(weaponClass, nullptr);
        checkCancelled("after the chain");
        EXPECT_EQ(int(continueWizard), lastCancelled ? 0 : 1);
        expectShown(shown);

        const std::string sheet = dataSheet();
        expectSoundSheet(sheet, weaponDesign);
        expectSoundRecord(weaponDesign);
    }
};

// Runs one batch of the sessions, each of two to four designs on one record.
void runSessions(int batch)
{
    const unsigned long seed = baseSeed();
    const int sessions = sessionsPerTest();
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed + 7919ul * static_cast<unsigned long>(batch)));
    for (int s = 0; s < sessions; ++s) {
        resetWizardState();
        Session session{std::mt19937(random()), "", std::nullopt};
        const int designs = std::uniform_int_distribution<int>(2, 4)(session.random);
        for (int n = 0; n < designs; ++n) {
            SCOPED_TRACE("replay with VARNHOLT_SESSION_SEED=" + std::to_string(seed) + ": batch " +
                         std::to_string(batch) + ", session " + std::to_string(s) + ", design " +
                         std::to_string(n + 1));
            session.design();
            if (testing::Test::HasFailure()) {
                ADD_FAILURE() << "what the user did in this session:\n" << session.log;
                return;   // one failing session is enough to read; the rest would repeat it
            }
        }
    }
}

} // namespace

// Five batches of their own seeds, so that the runner can spread them over its jobs.
class SessionProperty : public testing::TestWithParam<int> {};

TEST_P(SessionProperty, RandomSessions) { runSessions(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Seeds, SessionProperty, testing::Range(1, 6),
                         [](const testing::TestParamInfo<int> &info) { return "Batch" + std::to_string(info.param); });
