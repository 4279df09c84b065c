// The value kinds of the design record (8-bit wrap, bounded texts) and the legality rule.
#include "core/weapon_design.h"

#include <gtest/gtest.h>

#include <string>

// Pins down the arithmetic and text rules that the design record relies on, then the legality rule
// built on them. The tests of the value kinds work on local objects, while the legality test goes
// through the global weaponDesign and resets it before each case and at the end. Most cases are
// table rows whose name or inputs are traced, so a failure tells which row broke.
TEST(Byte8, StoresEveryResultModulo256)
{
    struct Row {
        const char *name;
        Byte8 value;
        int expected;
    };
    // The compound operators change their object in place, so they run before the table copies the
    // results. 2 - 3 is -1, which wraps to 255, and 255 + 1 wraps to 0.
    Byte8 lowered(2);
    lowered -= 3;
    Byte8 raised(255);
    raised += 1;
    const Row rows[] = {
        {"2 - 3", Byte8(2 - 3), 255},
        {"22 x 12", Byte8(22 * 12), 8},
        {"lowered by 3 from 2", lowered, 255},
        {"raised by 1 from 255", raised, 0},
        {"765 from a 16-bit product", Byte8(255 * 3), 253},
        {"in range", Byte8(100), 100},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(int(row.value), row.expected);
    }
}

TEST(BoundedText, StoringKeepsTheFirstNCharacters)
{
    // Sixty characters go in. The two letters show which end is cut: the ten b's must be lost.
    BoundedText<50> slot(std::string(50, 'a') + std::string(10, 'b'));
    EXPECT_EQ(slot.length, 50u);
    EXPECT_EQ(slot.view(), std::string(50, 'a'));

    BoundedText<50> shorter("Laser Pointer");
    EXPECT_EQ(shorter.view(), "Laser Pointer");   // nothing padded
    // A shorter text must also shorten the length, or the tail of "Laser Pointer" would still
    // show.
    shorter = "NA";
    EXPECT_EQ(shorter.view(), "NA");
}

TEST(BoundedText, JoiningGoesThroughThe255CharacterTemporary)
{
    struct Row {
        const char *name;
        std::string start;
        std::string piece;
        std::string expected;
    };
    const Row rows[] = {
        {"fits", "12", " Stunden", "12 Stunden"},
        {"longer than 15 keeps the first 15", "123456789", " Stunden", "123456789 Stund"},
        {"empty piece", "12", "", "12"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Capacity 15: nine digits and the eight characters of " Stunden" make 17, so the last two
        // are dropped.
        BoundedText<15> text(row.start);
        text.append(row.piece);
        EXPECT_EQ(text.view(), row.expected);
    }

    // 252 + 6 is 258, three too many, so "SOT" is kept of the piece. Index 249 starts at the last
    // three x's.
    BoundedText<255> extras(std::string(252, 'x'));
    extras.append("SOTA; ");
    EXPECT_EQ(extras.length, 255u);
    EXPECT_EQ(extras.view().substr(249), "xxxSOT");
    extras.append("more");   // a full text takes nothing further
    EXPECT_EQ(extras.view().substr(249), "xxxSOT");
}

TEST(BoundedText, ContainsAndEqualityAreExact)
{
    struct Row {
        const char *name;
        const char *text;
        const char *needle;
        // Counted from 1, with 0 for not found: "SM" in "HM/SM" is at index 3, so 4 is expected.
        // An empty needle counts as not found, unlike in std::string::find.
        std::size_t position;
    };
    const Row rows[] = {
        {"found after the first code", "HM/SM", "SM", 4},
        {"found at the start", "HM/SM", "HM", 1},
        {"found at the end", "HM/SM/AM", "AM", 7},
        {"first of two places", "SM/SM", "SM", 1},
        {"absent", "HM/SM", "AM", 0},
        {"case matters", "HM/SM", "sm", 0},
        {"empty needle in a text", "HM/SM", "", 0},
        {"empty needle in nothing", "", "", 0},
        {"needle longer than the text", "HM", "HM/SM", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BoundedText<10>(row.text).contains(row.needle), row.position);
    }

    const BoundedText<10> modes("HM");
    EXPECT_TRUE(modes == "HM");
    EXPECT_FALSE(modes == "HM/SM");
    EXPECT_FALSE(modes == "H");
    EXPECT_FALSE(modes == "hm");
    EXPECT_FALSE(BoundedText<3>("civ") == "Civ");
    EXPECT_TRUE(BoundedText<3>("sec") == BoundedText<50>("sec"));
    // The right side needs room for all of "secure"; with a capacity of 3 it would be cut to "sec"
    // and compare equal.
    EXPECT_FALSE(BoundedText<3>("sec") == BoundedText<50>("secure"));
}

TEST(RaiseLegality, FollowsTheTableForEveryCase)
{
    const char *const levels[] = {"civ", "sec", "mil", "other", ""};
    struct Row {
        const char *current;
        // expected[i] belongs to levels[i]; a new level needs a column here and a higher loop
        // bound below.
        const char *expected[5];   // for each level above
    };
    const Row rows[] = {
        {"civ", {"civ", "sec", "mil", "civ", "civ"}},
        {"sec", {"sec", "sec", "mil", "sec", "sec"}},
        {"mil", {"mil", "mil", "mil", "mil", "mil"}},
        {"", {"", "", "", "", ""}},
        {"xyz", {"xyz", "xyz", "xyz", "xyz", "xyz"}},
        {"CIV", {"CIV", "CIV", "CIV", "CIV", "CIV"}},
    };
    for (const Row &row : rows) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(std::string("from \"") + row.current + "\" to \"" + levels[i] + "\"");
            // Reset first, then set the level: a "mil" reached in one case must not carry over
            // into the next.
            weaponDesign = WeaponDesign{};
            weaponDesign.legality = row.current;
            raiseLegality(levels[i]);
            EXPECT_EQ(weaponDesign.legality.view(), row.expected[i]);
        }
    }
    weaponDesign = WeaponDesign{};
}
