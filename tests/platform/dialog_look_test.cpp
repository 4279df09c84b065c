// The twenty dialogs of the program as the user and a screen reader meet them, on every backend: each is
// rendered to build/<dir>/dialogs/<NAME>.png, every text fits its control and every control its dialog,
// every control has its role and name in template order, and a dialog without a caption is named by its
// first text. The templates come from the seam: the script on Qt, the compiled resources on Windows.
#include "platform/common/title_bar.h"
#include "platform/platform.h"
#include "platform/backend_differences.h"
#include "platform/test_seam.h"
#include "resources/win_styles.h"

#include <gtest/gtest.h>

#include "platform/recording_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Opens the dialog, lets look act on it, and cancels it.
void inspect(const std::string &name, const std::function<void(seam::DialogDriver &)> &look)
{
    seam::reset();
    seam::expectDialog(name, [&](seam::DialogDriver &driver) {
        look(driver);
        driver.pressEscape();
    });
    DialogBox(name.c_str(), nullptr, recording::endOnOkOrCancel);
    EXPECT_EQ(seam::shownDialogs(), std::vector<std::string>{name});
    EXPECT_TRUE(seam::unexpectedDialogs().empty());
    seam::reset();
}

std::string withoutAccessKeys(const std::string &text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                plain += text[++i];
            continue;
        }
        plain += text[i];
    }
    return plain;
}

bool isClass(const std::string &name, const char *expected)
{
    return std::equal(name.begin(), name.end(), expected, expected + std::char_traits<char>::length(expected),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b)); });
}

// What a screen reader must call the control, by its template.
std::string expectedRole(const platform::common::Control &control)
{
    const std::uint32_t low = control.style & 0x0F;
    const bool button = isClass(control.className, "BorBtn") || isClass(control.className, "BUTTON");
    if (isClass(control.className, "BorCheck") || (button && low == BS_AUTOCHECKBOX))
        return "check box";
    if (isClass(control.className, "BorRadio") || (button && low == BS_AUTORADIOBUTTON))
        return "radio button";
    if (button)
        return "push button";
    if (isClass(control.className, "EDIT"))
        return "editable text";
    if (isClass(control.className, "BorStatic") || isClass(control.className, "STATIC"))
        return "label";
    return "separator";   // frames and lines alike: the groups they mark off are objects of their own
}

TEST(DialogLook, TheProgramCarriesTheTwentyTemplates)
{
    const std::vector<std::string> names = seam::dialogTemplateNames();
    EXPECT_EQ(names.size(), 20u);
    for (const char *name : {"CALHO", "CALAR", "FIREARMFEATURES", "FINALWEPMODI", "ENDE", "ABOUT"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        EXPECT_FALSE(seam::dialogTemplate(name).controls.empty()) << name;
    }
    EXPECT_TRUE(seam::dialogTemplate("NOSUCHDIALOG").controls.empty());
}

TEST(DialogLook, EveryTemplateIsRenderedAndEveryTextFitsItsControl)
{
    // A run on another screen (VARNHOLT_EXPECT_AREA, see tests/CMakeLists.txt) keeps its pictures apart,
    // so that runs side by side do not write over each other's.
    const char *area = std::getenv("VARNHOLT_EXPECT_AREA");
    const std::filesystem::path folder =
        std::filesystem::path(VARNHOLT_BINARY_DIR) / (area && *area ? std::string("dialogs-") + area : std::string("dialogs"));
    std::filesystem::create_directories(folder);
    const std::vector<std::string> names = seam::dialogTemplateNames();
    ASSERT_FALSE(names.empty());
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const std::filesystem::path image = folder / (name + ".png");
        std::filesystem::remove(image);
        inspect(name, [&](seam::DialogDriver &driver) {
            EXPECT_TRUE(driver.saveImage(image.string()));
            const seam::Rect client = driver.client();
            const seam::TemplateView dialogTemplate = seam::dialogTemplate(name);
            const std::vector<seam::ControlView> controls = driver.controls();
            ASSERT_EQ(controls.size(), dialogTemplate.controls.size());
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const seam::ControlView &control = controls[i];
                const std::string what = control.role + " \"" + control.name + "\"";
                EXPECT_LE(control.rect.x + control.rect.width, client.width) << what << " reaches past the dialog";
                EXPECT_LE(control.rect.y + control.rect.height, client.height) << what << " reaches past the dialog";
                if (control.textWidth == 0)
                    continue;
                // A static text is measured wrapped within its width less the margin; what stands on one
                // line keeps the margin beside it.
                const platform::common::Control &shown = dialogTemplate.controls[i];
                const bool wraps = platform::common::controlKind(shown.className, shown.style) ==
                                   platform::common::ControlKind::Static;
                const int margin = wraps ? 0 : differences::textMargin(control.rect.width);
                EXPECT_LE(control.textWidth + margin, control.rect.width) << what;
                EXPECT_LE(control.textHeight, control.rect.height) << what;
            }
        });
        EXPECT_GT(std::filesystem::file_size(image), 0u);
    }
}

TEST(DialogLook, DialogFontGivesBaseUnitsCloseToTheClassicOnes)
{
    inspect("FIREARMFEATURES", [](seam::DialogDriver &driver) {
        EXPECT_GE(driver.baseUnitX(), differences::smallestBaseUnitX());
        EXPECT_LE(driver.baseUnitX(), 10);
        EXPECT_GE(driver.baseUnitY(), differences::smallestBaseUnitY());
        EXPECT_LE(driver.baseUnitY(), 20);
    });
}

// Roles and names as a screen reader lists them, in template order; every control that can be used is
// reachable by a click (the frames never hide what they surround), and so is every text on Qt.
TEST(DialogLook, EveryControlHasItsRoleAndNameInTemplateOrder)
{
    for (const std::string &templateName : seam::dialogTemplateNames()) {
        SCOPED_TRACE(templateName);
        const seam::TemplateView dialogTemplate = seam::dialogTemplate(templateName);
        inspect(templateName, [&](seam::DialogDriver &driver) {
            const std::vector<seam::ControlView> controls = driver.controls();
            ASSERT_EQ(controls.size(), dialogTemplate.controls.size());
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const platform::common::Control &control = dialogTemplate.controls[i];
                SCOPED_TRACE(std::to_string(i) + ": " + control.text);
                EXPECT_EQ(controls[i].id, control.id);
                const std::string role = expectedRole(control);
                if (differences::roleIsReadForClass(control.className)) {
                    EXPECT_EQ(controls[i].role, role);
                }
                std::string name = withoutAccessKeys(control.text);
                if (role == "push button" && control.id == IDOK)
                    name = "OK";
                else if (role == "push button" && control.id == IDCANCEL)
                    name = "Abbrechen";
                if (role == "editable text") {
                    if (differences::editsAreNamedByTheirLabel()) {
                        EXPECT_FALSE(controls[i].name.empty()) << "an edit without a label";
                        EXPECT_EQ(controls[i].labelledBy, controls[i].name);
                    }
                } else if (role != "separator") {
                    EXPECT_EQ(controls[i].name, name);
                }
                const bool interactive = role != "separator" && role != "label";
                if (interactive || (role == "label" && differences::textsLieOnTopOfEarlierControls())) {
                    EXPECT_TRUE(controls[i].onTop) << role << " \"" << controls[i].name << "\" lies under another control";
                }
            }
        });
    }
}

// Whether name is one of the texts, or several of them one after the other, each without the blanks at its
// ends, joined by one blank (a heading that goes on in the text below it).
bool namedByTexts(const std::string &name, const std::vector<std::string> &texts)
{
    auto trimmed = [](const std::string &t) {
        const auto first = t.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : t.substr(first, t.find_last_not_of(' ') - first + 1);
    };
    for (std::size_t start = 0; start < texts.size(); ++start) {
        std::string joined;
        for (std::size_t end = start; end < texts.size(); ++end) {
            joined += (joined.empty() ? "" : " ") + trimmed(texts[end]);
            if (joined == name || texts[end] == name)
                return true;
            if (name.rfind(joined, 0) != 0)
                break;
        }
    }
    return false;
}

// The groups as a screen reader speaks them: each is an object of the grouping role named by its heading,
// a text of its dialog or several that go on one from the other; every control is spoken with the group it lies in (the dialog outside every
// group), and controls of one role and name are told apart by it.
TEST(DialogLook, EveryControlIsSpokenWithItsGroupAndEqualNamesDifferInIt)
{
    for (const std::string &templateName : seam::dialogTemplateNames()) {
        SCOPED_TRACE(templateName);
        inspect(templateName, [&](seam::DialogDriver &driver) {
            if (!differences::dialogsHaveGroupObjects()) {
                EXPECT_TRUE(driver.groups().empty()) << "the system's tree has group objects after all";
                return;
            }
            const std::vector<seam::ControlView> controls = driver.controls();
            std::vector<std::string> texts;
            for (const seam::ControlView &control : controls)
                if (control.role == "label" || control.role == "check box")
                    texts.push_back(control.name);
            std::vector<std::string> contexts{driver.accessibleName()};
            for (const seam::ControlView &group : driver.groups()) {
                EXPECT_EQ(group.role, "grouping");
                EXPECT_TRUE(namedByTexts(group.name, texts)) << "group \"" << group.name << "\" is not named by texts of its dialog";
                contexts.push_back(group.name);
            }
            for (std::size_t i = 0; i < controls.size(); ++i) {
                const seam::ControlView &control = controls[i];
                EXPECT_FALSE(control.role.empty());
                EXPECT_NE(std::find(contexts.begin(), contexts.end(), control.context), contexts.end())
                    << control.role << " \"" << control.name << "\" lies in \"" << control.context << "\"";
                if (control.role == "separator" || control.role == "label")
                    continue;
                EXPECT_FALSE(control.name.empty()) << control.role;
                for (std::size_t j = i + 1; j < controls.size(); ++j) {
                    if (controls[j].role == control.role && controls[j].name == control.name) {
                        EXPECT_NE(controls[j].context, control.context)
                            << "two " << control.role << "s \"" << control.name << "\" in one context";
                    }
                }
            }
        });
    }
}

// Where the templates put equal texts, and a group that is neither a frame nor a band of one, the group
// each control lies in, by the text that heads it.
TEST(DialogLook, ControlsLieInTheGroupTheirHeadingNames)
{
    if (!differences::dialogsHaveGroupObjects())
        GTEST_SKIP() << "the system's accessibility gives this backend's dialogs no group objects";
    struct Row {
        const char *dialog;
        int id;
        const char *context;
    };
    const Row rows[] = {
        {"TARGETING", IDC_TARGET_UNDER_LASER, "unter der Waffe montierte"},
        {"TARGETING", IDC_TARGET_TOP_LASER, "Waffenaufsätze"},
        {"TARGETING", IDC_TARGET_THERMAL, "Waffenaufsätze"},
        {"TARGETING", IDC_TARGET_YES, "Sind Zielerfassungssysteme fest installiert?"},
        {"TARGETING", IDOK, "Zielerfassung"},
        {"FIREARMFEATURES", IDC_FIREARM_WEIGHT_LEVEL, "Gewichtsreduzierung"},
        {"FIREARMFEATURES", IDC_FIREARM_COMPACT_LEVEL, "Kompaktes Design"},
        {"FIREARMFEATURES", IDC_FIREARM_CERAMIC, "Kostruktionsmethode"},
        {"FIREARMFEATURES", IDC_FIREARM_UNDER, "Nicht verfügbarer Raum für Equipment"},
        {"TARGSEC", IDC_SECURITY_PLACE_UNDER, "Wenn SGV extern, dann bitte Platz wählen"},
        {"TARGSEC", IDC_SECURITY_LEVEL_2, "Smartgunverbindung installiert"},
        {"TARGSEC", IDC_SECURITY_EXTERNAL, "Smartgunverbindung installiert"},
        {"TARGSEC", IDC_SECURITY_IMPROVED, "Biometrische Sicherheit"},
        {"TARGSEC", IDC_SECURITY_TRANSPONDER, "Zielerfassung und Sicherheit"},
        {"RECOILFEATURES", IDC_RECOIL_SHOCK_LEVEL, "Shock Pads (Benötigen \"Stütze\" Platz)"},
        {"CALHO", IDC_CALIBER_6, "Bitte wählen Sie das Kaliber der Waffe"},
        {"FINALWEPMODI", IDC_FINAL_IMITATION, "Zum Schluss noch einige Angaben um die endgültigen Werte der Waffe zu berechnen."},
        {"AMMOFEED", IDC_FEED_BELT, "Von wo soll die Munition in die Waffe?"},
        {"AMMOFEATURES", IDC_AMMO_LESS, "Wenn die Waffe zusätzliche (oder weniger) Munition haben soll als per "
                                        "Kaliberauswahl vorgegeben ist, bitte hier die Änderung vornehmen."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.dialog) + " " + std::to_string(row.id));
        inspect(row.dialog, [&](seam::DialogDriver &driver) {
            const std::vector<seam::ControlView> controls = driver.controls();
            const auto control = std::find_if(controls.begin(), controls.end(), [&](const seam::ControlView &c) { return c.id == row.id; });
            ASSERT_NE(control, controls.end());
            EXPECT_EQ(control->context, row.context);
        });
    }
}

// A dialog's title is its caption, and its title bar offers the close box alone, as the templates' style
// WS_CAPTION | WS_SYSMENU | DS_MODALFRAME gives it: neither minimise nor maximise.
TEST(DialogLook, TitleIsTheCaptionWithACloseBoxAloneAndADialogWithoutOneIsNamedByItsFirstText)
{
    for (const std::string &name : seam::dialogTemplateNames()) {
        SCOPED_TRACE(name);
        const std::string caption = seam::dialogTemplate(name).caption;
        inspect(name, [&](seam::DialogDriver &driver) {
            if (name == "ABOUT") {
                EXPECT_FALSE(driver.hasCaptionBar());
                EXPECT_EQ(caption, "");
                EXPECT_EQ(driver.caption(), "Varnholt - Drevmark Version 1.02");
            } else {
                EXPECT_TRUE(driver.hasCaptionBar());
                EXPECT_FALSE(caption.empty());
                EXPECT_EQ(driver.caption(), caption);
                const seam::TitleBarView bar = driver.titleBar();
                EXPECT_TRUE(bar.close);
                EXPECT_FALSE(bar.minimise);
                EXPECT_FALSE(bar.maximise);
            }
            EXPECT_EQ(driver.accessibleName(), driver.caption());
        });
    }
}

// The rule behind it: the boxes by the style bits, none without a title bar.
TEST(DialogLook, TitleBarBoxesFollowTheStyle)
{
    constexpr std::uint32_t minimiseBox = 0x00020000, maximiseBox = 0x00010000;
    struct Case {
        const char *name;
        std::uint32_t style;
        bool captionText;
        platform::common::TitleBar bar;
    };
    const Case cases[] = {
        {"the templates' style", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, true, {true, true, false, false}},
        {"a caption without a window menu", WS_POPUP | WS_CAPTION, false, {true, false, false, false}},
        {"a CAPTION statement implies the bar", WS_POPUP | WS_SYSMENU, true, {true, true, false, false}},
        {"both boxes asked for", WS_CAPTION | WS_SYSMENU | minimiseBox | maximiseBox, false, {true, true, true, true}},
        {"no title bar, no boxes", WS_POPUP | WS_SYSMENU | minimiseBox | maximiseBox, false, {false, false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::common::TitleBar bar = platform::common::dialogTitleBar(c.style, c.captionText);
        EXPECT_EQ(bar.caption, c.bar.caption);
        EXPECT_EQ(bar.close, c.bar.close);
        EXPECT_EQ(bar.minimise, c.bar.minimise);
        EXPECT_EQ(bar.maximise, c.bar.maximise);
    }
}

} // namespace
