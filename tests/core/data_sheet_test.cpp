// finishDesign: the final price and availability, the real number format, the exact bytes of the data
// sheet, and the write that reports failures and never leaves a broken or half-written sheet. What only
// one system has (its permissions, links, devices, limits) is in posix/ and windows/ beside this file.
#include "core/data_sheet_fixture.h"

#include "core/cp1252.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace sheettest;

namespace {

// Cuts the sheet at each CR LF and returns the lines without it. A lone CR or LF does not end a
// line and stays inside it, where a caller can still find it. Text after the last CR LF is not
// returned, but fails the expectation below.
std::vector<std::string> sheetLines(const std::string &sheet)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The next search starts past both bytes of the pair: in "a\r\nb\r\n" the finds are at 1 and
    // 4, and start ends at 6, the size, which is what the check after the loop relies on.
    for (std::size_t end; (end = sheet.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(sheet.substr(start, end - start));
    EXPECT_EQ(start, sheet.size()) << "the last line ends without CR LF";
    return lines;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Numbers

TEST(FormatReal, CutsRoundsAndAligns)
{
    struct Row {
        const char *name;
        double value;
        int width, decimals;
        const char *text;
    };
    // The halves go away from zero, so 2.5 gives 3 where rounding to even would give 2. The double
    // nearest 1.005 lies slightly below it, so rounding its exact binary value would give 1.00;
    // the expected 1.01 needs the number cut to its significant decimal digits first. A carry may
    // lengthen the text: 9.999 becomes 10.00, five characters in a field of four.
    const Row rows[] = {
        {"weight below 1", 0.5, 5, 2, " 0.50"},
        {"weight", 1.75, 5, 2, " 1.75"},
        {"weight filling the field", 12.5, 5, 2, "12.50"},
        {"wider than the field is not cut", 123.456, 5, 2, "123.46"},
        {"price", 576, 6, 0, "   576"},
        {"price wider than the field", 1234567, 6, 0, "1234567"},
        {"street index", 0.5, 4, 2, "0.50"},
        {"street index of 10", 10, 4, 2, "10.00"},
        {"zero price", 0, 6, 0, "     0"},
        {"negative price", -384, 6, 0, "  -384"},
        {"half rounds up", 2.5, 6, 0, "     3"},
        {"negative half rounds away from zero", -2.5, 6, 0, "    -3"},
        {"below half rounds down", 2.49, 6, 0, "     2"},
        {"carry through the nines", 0.995, 4, 2, "1.00"},
        {"carry widens the number", 9.999, 4, 2, "10.00"},
        {"decimal constant held just below its half", 1.005, 4, 2, "1.01"},
        {"rounding digit is the first digit", 0.005, 4, 2, "0.01"},
        {"too small to show", 0.0004, 4, 2, "0.00"},
        {"negative zero has no sign", -0.0, 4, 2, "0.00"},
        {"negative that rounds to zero has no sign", -0.001, 5, 2, " 0.00"},
        {"negative weight", -1.25, 5, 2, "-1.25"},
        {"more digits than are significant", 1e15, 0, 0, "1000000000000000"},
        {"beyond 12 significant digits", 0.1 + 0.2, 4, 2, "0.30"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The width is a minimum: shorter text is padded with blanks on the left, and longer text
        // is kept whole.
        EXPECT_EQ(formatReal(row.value, row.width, row.decimals), row.text);
    }
}

// ---------------------------------------------------------------------------------------------------
// The final computation and the sheet

TEST_F(FinishDesignTest, WritesTheWorkedExampleByteForByte)
{
    loadHeavyPistolExample();
    const SheetResult result = finishDesign();
    ASSERT_TRUE(result.ok()) << result.errorNumber << " " << result.reason;

    // The price agrees with 48 x 0.8 x 10 = 384, and half as much again for "sec" makes 576.
    EXPECT_DOUBLE_EQ(weaponDesign.price, 576.0);
    EXPECT_EQ(int(weaponDesign.concealability), 4);
    // The record goes in with a time of 1 and a rating of 4; finishDesign overwrites them with 12
    // hours and 5, so a second call on the same record would start from other values.
    EXPECT_EQ(int(weaponDesign.availabilityTime), 12);
    EXPECT_EQ(int(weaponDesign.availabilityRating), 5);
    EXPECT_EQ(weaponDesign.availabilityTimeText.view(), "12 Stunden");
    // The file is read in binary mode, so the CR LF pairs and the single-byte umlauts are compared
    // as they are on the disk.
    EXPECT_EQ(readFile(dataSheetName), heavyPistolSheet);
    EXPECT_EQ(snapshot(scratch.root()).size(), 1u);   // no temporary file left beside it
}

TEST_F(FinishDesignTest, AppliesTheRulesOfItsLegalityAndPrintsThem)
{
    struct Line {
        std::size_t number;   // from 1
        const char *text;     // UTF-8
    };
    // adjust changes the freshly seeded record before finishDesign runs; the numbers after it are
    // what the record must hold afterwards. lines names only the sheet lines that matter to the
    // row and may be empty.
    struct Row {
        const char *name;
        int weaponClass;
        std::function<void(WeaponDesign &)> adjust;
        double price;
        int availabilityTime, availabilityRating, concealability;
        const char *timeText;
        std::vector<Line> lines;
    };
    // Civ and sec times are multiplied by 12 and kept modulo 256: 22 x 12 = 264 leaves 8. Mil
    // times become time x 3 / 2, rounded down, and wrap only when stored: 3 gives 4, 100 gives
    // 150, 171 gives 256 and so 0, 200 gives 300 and so 44. Wrapping the product 300 of the 100
    // row before halving would give 22 instead. A concealability above 100 becomes 0, which also
    // catches values that wrapped below zero.
    const Row rows[] = {
        {"civ: hours, price and rating as they are", 4, [](WeaponDesign &) {}, 350, 24, 4, 5, "24 Stunden",
         {{8, "Kosten        :    350 =Y="}, {18, "Verfügbarkeit : 4/24 Stunden"}}},
        {"civ: the hours wrap at 256", 4, [](WeaponDesign &d) { d.availabilityTime = 22; }, 350, 8, 4, 5,
         "8 Stunden", {{18, "Verfügbarkeit : 4/8 Stunden"}}},
        {"sec: hours, half as much again, rating up 1", 5, [](WeaponDesign &) {}, 975, 24, 5, 4, "24 Stunden",
         {{1, "Typ           : Maschinenpistole(sec)"}, {8, "Kosten        :    975 =Y="},
          {18, "Verfügbarkeit : 5/24 Stunden"}}},
        {"sec: the rating wraps", 5, [](WeaponDesign &d) { d.availabilityRating = 255; }, 975, 24, 0, 4,
         "24 Stunden", {{18, "Verfügbarkeit : 0/24 Stunden"}}},
        {"mil: the assault rifle of the rules", 9,
         [](WeaponDesign &d) {
             // With this factor the 1600 of the other mil rows becomes 2400, and the time 4
             // becomes 4 x 3 / 2 = 6 days.
             d.costFactor = 1.5;
             d.availabilityTime = 4;
             d.streetIndex = 4.0;
         },
         2400, 6, 7, 2, "6 Tag(e)",
         {{1, "Typ           : Sturmgewehr(mil)"}, {8, "Kosten        :   2400 =Y="},
          {18, "Verfügbarkeit : 7/6 Tag(e)"}, {19, "Straßenindex : 4.00"}}},
        {"mil: one day stays one", 9, [](WeaponDesign &d) { d.availabilityTime = 1; }, 1600, 1, 7, 2,
         "1 Tag(e)", {{18, "Verfügbarkeit : 7/1 Tag(e)"}}},
        {"mil: three become four", 9, [](WeaponDesign &) {}, 1600, 4, 7, 2, "4 Tag(e)", {}},
        {"mil: 100 x 3 / 2 is formed in 16 bits", 9, [](WeaponDesign &d) { d.availabilityTime = 100; }, 1600,
         150, 7, 2, "150 Tag(e)", {}},
        {"mil: 171 x 3 / 2 wraps to 0", 9, [](WeaponDesign &d) { d.availabilityTime = 171; }, 1600, 0, 7, 2,
         "0 Tag(e)", {}},
        {"mil: 200 x 3 / 2 wraps to 44", 9, [](WeaponDesign &d) { d.availabilityTime = 200; }, 1600, 44, 7, 2,
         "44 Tag(e)", {}},
        {"concealability 100 stays", 7, [](WeaponDesign &d) { d.concealability = 100; }, 750, 24, 3, 100,
         "24 Stunden", {{3, "Tarn          : 100"}}},
        {"concealability 101 becomes 0", 7, [](WeaponDesign &d) { d.concealability = 101; }, 750, 24, 3, 0,
         "24 Stunden", {{3, "Tarn          : 0"}}},
        {"concealability wrapped below 0 becomes 0", 7, [](WeaponDesign &d) { d.concealability -= 3; }, 750,
         24, 3, 0, "24 Stunden", {{3, "Tarn          : 0"}}},
        {"cost factor 0 prices nothing", 6, [](WeaponDesign &d) { d.costFactor = 0; }, 0, 24, 3, 2,
         "24 Stunden", {{8, "Kosten        :      0 =Y="}}},
        {"negative design cost", 2, [](WeaponDesign &d) { d.designCost = -20; }, -200, 12, 3, 6,
         "12 Stunden", {{7, "Design Kosten : -20"}, {8, "Kosten        :   -200 =Y="}}},
        {"no caliber chosen", 1, [](WeaponDesign &) {}, 100, 12, 2, 8, "12 Stunden",
         {{5, "Munition      : 0"}, {6, "Kaliber       : "}, {11, "    Top       : NA"}}},
        {"seeded caliber and a wide weight", 3, [](WeaponDesign &d) { d.weight = 123.456; }, 1275, 36, 6, 5,
         "36 Stunden",
         {{4, "Gewicht       : 123.46 kg"}, {5, "Munition      : 35"}, {6, "Kaliber       : 9mm -> 6L"}}},
        {"slots in the order top, under, grip, stock, barrel", 4,
         [](WeaponDesign &d) {
             // Five different letters, so that two slots swapped on the sheet cannot go unnoticed.
             d.slotTop = "T";
             d.slotBarrel = "B";
             d.slotUnder = "U";
             d.slotGrip = "G";
             d.slotStock = "S";
         },
         350, 24, 4, 5, "24 Stunden",
         {{11, "    Top       : T"}, {12, "    Under     : U"}, {13, "    Grip      : G"},
          {14, "    Stock     : S"}, {15, "    Barrel    : B"}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The record is global and finishDesign writes its results into it, so each row has to
        // seed it again before adjusting it.
        seedDesign(row.weaponClass);
        row.adjust(weaponDesign);
        const SheetResult result = finishDesign();
        ASSERT_TRUE(result.ok()) << result.errorNumber << " " << result.reason;

        const WeaponDesign &d = weaponDesign;
        EXPECT_EQ(d.price, row.price);
        EXPECT_EQ(int(d.availabilityTime), row.availabilityTime);
        EXPECT_EQ(int(d.availabilityRating), row.availabilityRating);
        EXPECT_EQ(int(d.concealability), row.concealability);
        EXPECT_EQ(d.availabilityTimeText.view(), row.timeText);

        const std::string written = readFile(dataSheetName);
        // Formatting the finished record once more must give the file's bytes, so the sheet shows
        // the computed values and formatDataSheet does not compute them a second time.
        EXPECT_EQ(written, formatDataSheet(d));
        const std::vector<std::string> lines = sheetLines(written);
        // This has to stop the test on a wrong count, because the lines are indexed without a
        // check below.
        ASSERT_EQ(lines.size(), 24u);
        for (const Line &line : row.lines) {
            SCOPED_TRACE(line.number);
            // The expected text is UTF-8 and the file is not: the ü of "Verfügbarkeit" is two
            // bytes here and the one byte FC on the sheet.
            EXPECT_EQ(lines[line.number - 1], toCp1252(line.text));
        }
    }
}

// Whatever reaches the sheet's fields, the sheet has its 24 lines, each ending in CR LF and holding no
// other CR or LF: a run of line breaks inside a field is written as one blank.
TEST_F(FinishDesignTest, HasItsTwentyFourLinesWhateverTheFieldsHold)
{
    // Mixed and repeated breaks tell one blank per run from one blank per character: the last
    // entry has four characters and must still leave a single blank.
    const char *const breaks[] = {"\n", "\r\n", "\r", "\n\r", "\r\r\n\n"};
    for (const char *cut : breaks) {
        // PrintToString shows the breaks as escapes, so that the trace of a failure stays
        // readable.
        SCOPED_TRACE(testing::PrintToString(std::string(cut)));
        seedDesign(4);
        WeaponDesign &d = weaponDesign;
        // The break stands in the middle and at the end, so the expected extras are "Kompensator
        // line2 " with one blank for each run.
        const std::string broken = std::string("Kompensator") + cut + "line2" + cut;
        d.extras = broken;
        d.caliber = std::string(cut) + "X";
        d.slotTop = std::string("Laser") + cut;
        // A field of nothing but breaks is not empty on the sheet: it leaves one blank after the
        // blank that follows the colon.
        d.fireModes = cut;
        const SheetResult result = finishDesign();
        ASSERT_TRUE(result.ok()) << result.errorNumber << " " << result.reason;

        const std::string written = readFile(dataSheetName);
        EXPECT_EQ(written, formatDataSheet(d));
        const std::vector<std::string> lines = sheetLines(written);
        ASSERT_EQ(lines.size(), 24u);
        // The split at CR LF would leave a lone CR or LF inside a line, so this search finds what
        // the count of 24 alone could miss.
        for (const std::string &line : lines)
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << testing::PrintToString(line);
        EXPECT_EQ(lines[1], "Modus         :  ");
        EXPECT_EQ(lines[5], "Kaliber       :  X");
        EXPECT_EQ(lines[8], "Extras        : Kompensator line2 ");
        EXPECT_EQ(lines[10], "    Top       : Laser ");
    }
}

// ---------------------------------------------------------------------------------------------------
// Failures

TEST(SheetWriteFailure, IsReportedAndLeavesWhatWasThere)
{
    // A null path sends the row through finishDesign, which writes the sheet under its usual name;
    // the other rows hand their path straight to writeFileAtomically. Each path ends in
    // "waffe.txt" because the runner looks for that name in the reported path.
    expectReportedAndNothingChanged({
        {"a folder where the sheet should be",
         [] {
             // The folder must exist before the file is written into it, since writeFile reports
             // no failure. With a file inside, the snapshot would show a folder that had been
             // emptied or replaced.
             fs::create_directory(dataSheetName);
             writeFile(fs::path(dataSheetName) / "drin.txt", "alt");
         },
         nullptr, 5, "Ist ein Ordner"},
        {"a path through a missing folder", [] {}, "fehlt/waffe.txt", 3, "Datei oder Ordner nicht gefunden"},
        {"a path through a file", [] { writeFile("datei", "alt"); }, "datei/waffe.txt", 3,
         "Ein Teil des Pfades ist kein Ordner"},
    });
}
