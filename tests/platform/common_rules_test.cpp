// The rules every backend shares (platform/common): the kind of a control by its class and style, the
// standard button faces, access keys, the name of a dialog without a caption, the label of an edit and
// GetWindowText's code page 1252 copy, the first steps of the calls, a message broken into lines and the
// rounding of dialog units. Plain rules, tested once; the contract tests hold every backend to them on
// the script's own templates.
#include "platform/common/call_checks.h"
#include "platform/common/control_rules.h"
#include "platform/common/dialog_units.h"
#include "platform/common/text_lines.h"
#include "resources/resource_ids.h"
#include "resources/win_styles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::common::Control;
using platform::common::ControlKind;

// The class name settles the family first, compared whole and without regard to case: "borshade"
// is still a shade, while "BorBtnX" is nothing known. Only then do the style's type bits choose
// within the family. "BorBtn" and "BUTTON" take the type as given, whereas "BorCheck" and
// "BorRadio" replace a type that is not theirs, so BS_GROUPBOX is a group box on "BUTTON" but a
// check box on "BorCheck". Whatever matches no rule ends as Other instead of failing.
TEST(CommonRules, ControlKindIsTheWindowsDialogManagersByClassAndStyle)
{
    using platform::common::buttonAutoThreeState;
    using platform::common::buttonThreeState;
    // The automatic flag stands beside the kind because the kind alone cannot tell the two radio
    // types apart: BS_RADIOBUTTON and BS_AUTORADIOBUTTON both give RadioButton.
    struct Case {
        const char *className;
        std::uint32_t style;
        ControlKind kind;
        bool automaticRadio;
    };
    const Case cases[] = {
        {"BorBtn", BS_PUSHBUTTON | WS_TABSTOP, ControlKind::PushButton, false},
        {"BorBtn", BS_DEFPUSHBUTTON | WS_GROUP, ControlKind::DefaultPushButton, false},
        {"button", BS_DEFPUSHBUTTON, ControlKind::DefaultPushButton, false},
        {"BorBtn", BS_AUTOCHECKBOX, ControlKind::CheckBox, false},
        {"BUTTON", BS_CHECKBOX, ControlKind::CheckBox, false},
        {"BorBtn", buttonThreeState, ControlKind::ThreeStateCheckBox, false},
        {"BUTTON", buttonAutoThreeState, ControlKind::ThreeStateCheckBox, false},
        {"BorCheck", buttonThreeState, ControlKind::ThreeStateCheckBox, false},
        {"BorCheck", BS_AUTOCHECKBOX, ControlKind::CheckBox, false},
        {"BorCheck", BS_GROUPBOX, ControlKind::CheckBox, false},       // made an automatic check box
        {"BorCheck", BS_PUSHBUTTON, ControlKind::CheckBox, false},
        {"BorRadio", BS_AUTORADIOBUTTON | WS_TABSTOP, ControlKind::RadioButton, true},
        {"BorRadio", BS_PUSHBUTTON, ControlKind::RadioButton, true},   // made an automatic radio button
        {"BorRadio", BS_RADIOBUTTON, ControlKind::RadioButton, false}, // a radio button that stays manual
        {"BUTTON", BS_AUTORADIOBUTTON, ControlKind::RadioButton, true},
        {"Button", BS_RADIOBUTTON, ControlKind::RadioButton, false},
        {"BUTTON", BS_GROUPBOX, ControlKind::GroupBox, false},
        {"BorBtn", 0x0B, ControlKind::Other, false},
        {"BorStatic", SS_CENTER | WS_GROUP, ControlKind::Static, false},
        {"Static", SS_LEFT, ControlKind::Static, false},
        {"BorShade", SHADE_FRAME, ControlKind::Frame, false},
        {"BorShade", SHADE_HLINE, ControlKind::HorizontalLine, false},
        {"borshade", SHADE_VLINE, ControlKind::VerticalLine, false},
        {"EDIT", ES_LEFT | WS_BORDER, ControlKind::Edit, false},
        {"Edit", ES_AUTOHSCROLL, ControlKind::Edit, false},
        {"ListBox", 0, ControlKind::Other, false},
        {"BorBtnX", BS_PUSHBUTTON, ControlKind::Other, false},
        {"", 0, ControlKind::Other, false},
    };
    for (const Case &row : cases) {
        // The checks below carry on after a failure, so the trace has to name the row; the style
        // appears in it as a decimal number.
        SCOPED_TRACE(std::string(row.className) + " " + std::to_string(row.style));
        EXPECT_EQ(platform::common::controlKind(row.className, row.style), row.kind);
        EXPECT_EQ(platform::common::isAutomaticRadio(row.className, row.style), row.automaticRadio);
    }
    // The forced type keeps the other style bits.
    EXPECT_EQ(platform::common::effectiveStyle("BorRadio", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP),
              BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP);
    // "BorBtn" has no type forced on it, so even BS_GROUPBOX comes back with every bit unchanged.
    EXPECT_EQ(platform::common::effectiveStyle("BorBtn", BS_GROUPBOX | WS_TABSTOP), BS_GROUPBOX | WS_TABSTOP);
}

// Dialog units become pixels by the classic MulDiv: rounded to the nearest, halves away from zero in
// both directions, 64 bits inside, -1 for a zero divisor or a result beyond an int.
TEST(CommonRules, DialogUnitsRoundAsTheClassicMulDiv)
{
    // A row reads a * b / c = result.
    struct Case {
        const char *name;
        int a, b, c;
        int result;
    };
    // Plain integer division would fail the half rows: 2 * 9 / 4 is 4.5 and must give 5, and -2 *
    // 9 / 4 must give -5 where truncation gives -4. 100000 * 100000 does not fit 32 bits although
    // its quotient, 250000, does; 2000000000 * 4 / 2 is 4000000000, past the largest int, hence
    // -1. Since -1 can also be a true quotient, a caller cannot tell the error from it by the
    // value alone.
    const Case cases[] = {
        {"exact", 12, 8, 4, 24},
        {"below a half rounds down", 5, 9, 4, 11},      // 11.25
        {"a half rounds up", 2, 9, 4, 5},               // 4.5
        {"a negative half rounds away from zero", -2, 9, 4, -5},
        {"a negative divisor", 2, 9, -4, -5},
        {"below a negative half", -5, 9, 4, -11},
        {"a product beyond 32 bits", 100000, 100000, 40000, 250000},
        {"a zero divisor", 3, 4, 0, -1},
        {"a result beyond an int", 2000000000, 4, 2, -1},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform::common::mulDiv(row.a, row.b, row.c), row.result);
    }
    // Horizontal units are quarters of the base width and vertical ones eighths of the base
    // height: 6 * 9 / 4 = 13.5 gives 14, 7 * 17 / 8 = 14.875 gives 15, 165 * 9 / 4 = 371.25 gives
    // 371 and 146 * 17 / 8 = 310.25 gives 310.
    const platform::common::PixelRect r = platform::common::dialogUnitsToPixels(6, 7, 165, 146, {9, 17});
    // Compared as one list, so that a failure prints all four numbers together.
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}), (std::vector<int>{14, 15, 371, 310}));
}

// A face needs three things at once: the class "BorBtn" in any case, a push button type (default
// or plain) and an id that has a face. The result is null when one is lacking, so a caller must
// test it before reading it as text.
TEST(CommonRules, OnlyTheStandardPushButtonsOfBorBtnGetTheirFaces)
{
    using platform::common::standardFace;
    // Compared as text, since two equal literals need not share an address.
    EXPECT_STREQ(standardFace("BorBtn", BS_DEFPUSHBUTTON, IDOK), "OK");
    EXPECT_STREQ(standardFace("borbtn", BS_PUSHBUTTON, IDCANCEL), "Abbrechen");
    // Having a picture does not bring a face: 7 is among the ids with a standard picture in the
    // button label tests, yet it has no text here.
    EXPECT_EQ(standardFace("BorBtn", BS_PUSHBUTTON, 7), nullptr);
    // From here on the id is a good one, and each line spoils just the class or the type.
    EXPECT_EQ(standardFace("BorCheck", BS_AUTOCHECKBOX, IDOK), nullptr);
    EXPECT_EQ(standardFace("BorBtn", BS_AUTOCHECKBOX, IDOK), nullptr);
    EXPECT_EQ(standardFace("BUTTON", BS_PUSHBUTTON, IDOK), nullptr);
}

TEST(CommonRules, AccessKeysAreTakenOutAndADoubledOneStays)
{
    struct Case {
        const char *text;
        const char *plain;
    };
    // The text is read from left to right, and a pair is used up before the next character is
    // looked at: in "&&&x" the first two give one "&", the third marks the x and goes. A marker at
    // the very end has no letter to mark and goes too. The bytes of an umlaut pass through
    // untouched, as no byte of a longer UTF-8 sequence equals "&".
    const Case cases[] = {
        {"&Erster", "Erster"}, {"a&&b", "a&b"}, {"&&&x", "&x"}, {"x&", "x"}, {"&L\xC3\xA4ufe", "L\xC3\xA4ufe"}, {"", ""},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(platform::common::withoutAccessKeys(std::string(row.text)), row.plain);
    }
    // Wide text follows the same rule, with a marker and a doubled one in a single string.
    EXPECT_EQ(platform::common::withoutAccessKeys(std::wstring(L"&Z\u00FCge&&Z")), L"Z\u00FCge&Z");
}

// Every control made here shares the id IDC_STATIC, so the tests using it can tell controls apart
// only by class, style, text and place.
Control control(const char *className, std::uint32_t style, const char *text, int x, int y, int width, int height)
{
    return Control{className, style, IDC_STATIC, text, x, y, width, height};
}

TEST(CommonRules, ADialogWithoutCaptionIsNamedByItsFirstText)
{
    // The order matters: each of the first three is passed over for a reason of its own (a button,
    // an empty text, a frame that does carry a text), the fourth is taken without its marker, and
    // "Zweiter" shows that the search stops there.
    const std::vector<Control> controls = {
        control("BorBtn", BS_DEFPUSHBUTTON, "Button", 0, 0, 10, 10),
        control("BorStatic", SS_LEFT, "", 0, 0, 10, 10),
        control("BorShade", SHADE_FRAME, "Rahmen", 0, 0, 10, 10),
        control("BorStatic", SS_CENTER, "&Varnholt", 0, 0, 10, 10),
        control("BorStatic", SS_CENTER, "Zweiter", 0, 0, 10, 10),
    };
    EXPECT_EQ(platform::common::nameWithoutCaption(controls), "Varnholt");
    // With only a button and an empty text left, the name is empty; the button's text does not
    // step in.
    EXPECT_EQ(platform::common::nameWithoutCaption({controls[0], controls[1]}), "");
}

// An edit at 100,50 of 20 x 12 units, and the texts around it.
TEST(CommonRules, AnEditIsLabelledByTheTextThatEndsNearestLeftOfItOnItsRow)
{
    struct Case {
        const char *name;
        std::vector<Control> texts;
        int label;   // index among the texts, -1 for none
    };
    // The edit covers 100 to 120 across and 50 to 62 down. A text may end up to four units inside
    // it: 10 + 94 = 104 counts, 10 + 95 = 105 does not. It must also start left of 100. Rows have
    // to overlap, not just touch: 42 + 8 = 50 misses, 43 + 8 = 51 shares one unit. Of two
    // candidates the one ending further right wins, 90 before 40, but an empty text is passed over
    // even when it is nearer.
    const Case cases[] = {
        {"a text left of it", {control("BorStatic", 0, "Level", 10, 52, 80, 8)}, 0},
        {"one reaching four units into it", {control("BorStatic", 0, "Level", 10, 52, 94, 8)}, 0},
        {"one reaching five units into it", {control("BorStatic", 0, "Level", 10, 52, 95, 8)}, -1},
        {"one starting where the edit starts", {control("BorStatic", 0, "Level", 100, 52, 4, 8)}, -1},
        {"the nearer of two", {control("BorStatic", 0, "Weit", 10, 52, 30, 8), control("STATIC", 0, "Nah", 50, 52, 40, 8)}, 1},
        {"touching rows only", {control("BorStatic", 0, "Oben", 10, 42, 80, 8), control("BorStatic", 0, "Unten", 10, 62, 80, 8)}, -1},
        {"overlapping by one unit", {control("BorStatic", 0, "Oben", 10, 43, 80, 8)}, 0},
        {"an empty text", {control("BorStatic", 0, "", 50, 52, 40, 8), control("BorStatic", 0, "Level", 10, 52, 30, 8)}, 1},
        {"no text, a check box", {control("BorCheck", BS_AUTOCHECKBOX, "Level", 10, 52, 80, 8)}, -1},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<Control> controls = row.texts;
        // The edit goes in last, so the texts keep their indices and the row's label can be
        // compared with the result directly.
        controls.push_back(Control{"EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, 111, "", 100, 50, 20, 12});
        const auto label = platform::common::editLabel(controls, controls.size() - 1);
        if (row.label < 0)
            EXPECT_FALSE(label.has_value());
        else
            EXPECT_EQ(label, std::optional<std::size_t>(static_cast<std::size_t>(row.label)));
        EXPECT_FALSE(platform::common::editLabel(controls, 0).has_value()) << "a text has no label";
        // An index just past the end gives no label and must not be read as a control.
        EXPECT_FALSE(platform::common::editLabel(controls, controls.size()).has_value());
    }
}

TEST(CommonRules, WindowTextIsCopiedInCodePage1252WithinTheRoom)
{
    // The room counts the terminator, as GetWindowText's does, while the returned count leaves it
    // out.
    struct Case {
        const char *name;
        std::string utf8;
        int room;
        std::string copied;
    };
    // Some literals are split in two because a hex escape takes in every hex digit that follows:
    // the "2" and the "b" would otherwise become part of the byte before them. Texts with a NUL
    // inside are given their length, since a string built from a plain literal would end at the
    // NUL and never test it.
    const Case cases[] = {
        {"the euro sign and umlauts", "J\xC3\xBCrgen 5\xE2\x82\xAC", 64, "J\xFCrgen 5\x80"},
        {"a letter the code page lacks is one question mark", "\xC5\x82" "2\xE6\x97\xA5", 64, "?2?"},
        {"so is a character outside the basic plane", "a\xF0\x9D\x84\x9E" "b", 64, "a?b"},
        {"at most room - 1 bytes", "12345", 4, "123"},
        {"room 1 holds the terminator only", "12345", 1, ""},
        {"an empty text", "", 8, ""},
        {"a NUL ends the text", std::string("ab\0cd", 5), 64, "ab"},
        {"a NUL at the front leaves nothing", std::string("\0\xC3\xBC", 3), 64, ""},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        // Four bytes more than the room, all filled with a mark, so that the byte just past the
        // room can be read and shows whether it was written to.
        std::vector<char> buffer(static_cast<std::size_t>(row.room) + 4, '#');
        const int count = platform::common::copyWindowText(row.utf8, buffer.data(), row.room);
        EXPECT_EQ(count, static_cast<int>(row.copied.size()));
        // Taken by the returned count, not up to the terminator, so a wrong count shows up here as
        // well.
        EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(count)), row.copied);
        EXPECT_EQ(buffer[static_cast<std::size_t>(count)], '\0');
        EXPECT_EQ(buffer[static_cast<std::size_t>(row.room)], '#') << "wrote past the room";
    }
    // With no room there is no place even for the terminator, so the buffer must stay as it was.
    char untouched[2] = {'#', '#'};
    EXPECT_EQ(platform::common::copyWindowText("abc", untouched, 0), 0);
    EXPECT_EQ(untouched[0], '#');
    EXPECT_EQ(platform::common::copyWindowText("abc", nullptr, 8), 0);
}

// The calls' first steps: what never reaches a backend or a hook, and what a hook that takes a call
// answers for it.
TEST(CommonRules, TheCallsFirstStepsStopWhatNeedsNoBackend)
{
    using namespace platform::common;
    // A made-up handle that points to nothing: the first steps may compare it and pass it on, but
    // not look behind it.
    Handle window = reinterpret_cast<Handle>(std::uintptr_t{0x1000});
    int offered = 0;
    // The hook writes 42 even for a message it refuses, which shows that its result counts only
    // when it returns true.
    const SendMessageHook takesCloseOnly = [&](Handle, unsigned message, WParam, LParam, LResult *result) {
        ++offered;
        *result = 42;
        return message == 0x0010;
    };
    // The message is one the hook would take, so 0 instead of 42 proves that the missing window is
    // noticed first.
    EXPECT_EQ(sendMessageFirst(nullptr, 0x0010, 0, 0, takesCloseOnly), std::optional<LResult>(0));
    EXPECT_EQ(offered, 0) << "a message to no window reaches no hook";
    EXPECT_EQ(sendMessageFirst(window, 0x0010, 0, 0, takesCloseOnly), std::optional<LResult>(42));
    // No value means the call is still open and goes on to the backend; a missing hook ends the
    // same way.
    EXPECT_EQ(sendMessageFirst(window, BM_GETCHECK, 0, 0, takesCloseOnly), std::nullopt);
    EXPECT_EQ(sendMessageFirst(window, BM_GETCHECK, 0, 0, nullptr), std::nullopt);

    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(windowTextFirst(window, buffer, 0), std::optional<int>(0));
    EXPECT_EQ(buffer[0], '#') << "no room: nothing written";
    EXPECT_EQ(windowTextFirst(window, nullptr, 4), std::optional<int>(0));
    EXPECT_EQ(windowTextFirst(nullptr, buffer, 4), std::optional<int>(0));
    EXPECT_EQ(buffer[0], '\0') << "no window: an empty text";
    // The mark is set again because the call without a window has just cleared it.
    buffer[0] = '#';
    // A call that goes on also has its buffer emptied first, so the text is already terminated
    // before anything else writes to it.
    EXPECT_EQ(windowTextFirst(window, buffer, 1), std::nullopt);
    EXPECT_EQ(buffer[0], '\0');

    // A null text becomes an empty one here, because a std::string must not be built from a null
    // pointer.
    const MessageBoxTexts texts = messageBoxTexts(nullptr, "Fehler");
    EXPECT_EQ(texts.text, "");
    EXPECT_EQ(texts.caption, "Fehler");
    std::string seen;
    EXPECT_TRUE(messageBoxAnswered(texts, 0x10, [&](const std::string &text, const std::string &caption, unsigned type) {
        seen = text + "|" + caption + "|" + std::to_string(type);
        return true;
    }));
    // The type reaches the hook unchanged; 0x10 reads as 16 in decimal.
    EXPECT_EQ(seen, "|Fehler|16");
    EXPECT_FALSE(messageBoxAnswered(texts, 0, nullptr));

    const auto onlyMenu = [](const std::string &name) { return name == "Menu"; };
    std::string reason = "unchanged";
    // The predicate itself would refuse an empty name, so this passes only because no menu at all
    // is accepted before it is asked.
    EXPECT_TRUE(menuCarried("", onlyMenu, &reason));
    EXPECT_TRUE(menuCarried("Menu", onlyMenu, &reason));
    EXPECT_EQ(reason, "unchanged");
    EXPECT_FALSE(menuCarried("Andere", onlyMenu, &reason));
    // The reason is written on refusal alone, and a caller with no use for it may pass null.
    EXPECT_EQ(reason, "the program has no menu \"Andere\"");
    EXPECT_FALSE(menuCarried("Andere", onlyMenu, nullptr));
}

TEST(CommonRules, AMessageIsBrokenIntoLinesAtBlanksAndLongPathsAfterTheirSeparators)
{
    // One unit per byte: the texts here are ASCII.
    const auto bytes = [](std::string_view line) { return static_cast<int>(line.size()); };
    struct Case {
        const char *what;
        const char *text;
        const char *expected;
    };
    // The width is 20. "Entwerfen Sie zuerst" is exactly 20 and stays; the blank at a break is
    // dropped. "C:\Spiele\Drevmark\" is 19 and "Daten\" would make it 25, so the path breaks after
    // the separator, which stays on the upper line. A word of 34 letters with no separator is left
    // whole, so a line can be wider than asked and a caller must not count on the limit.
    const Case cases[] = {
        {"a short text stays", "Hilfe fehlt.", "Hilfe fehlt."},
        {"a line exactly as wide stays", "Entwerfen Sie zuerst", "Entwerfen Sie zuerst"},
        {"broken before the word that runs past", "Entwerfen Sie zuerst eine Waffe im Menue",
         "Entwerfen Sie zuerst\neine Waffe im Menue"},
        {"the text's own line ends and empty lines stay", "Eins.\n\nZwei drei vier fuenf sechs",
         "Eins.\n\nZwei drei vier fuenf\nsechs"},
        {"a long path breaks after its separators", "C:\\Spiele\\Drevmark\\Daten\\waffe.txt gibt es",
         "C:\\Spiele\\Drevmark\\\nDaten\\waffe.txt gibt\nes"},
        {"a long word without separators stands alone", "ab Donaudampfschifffahrtsgesellschaft cd",
         "ab\nDonaudampfschifffahrtsgesellschaft\ncd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::breakIntoLines(c.text, 20, bytes), c.expected);
    }
}

} // namespace
