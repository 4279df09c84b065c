// finishDesign: the final price and availability, the real number format, the exact bytes of the data
// sheet, and the write that reports failures and never leaves a broken or half-written sheet.
#include "core/cp1252.h"
#include "core/data_sheet.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh temporary folder that is the current directory for the life of the object.
class ScratchDir {
public:
    ScratchDir()
    {
        char previous[PATH_MAX];
        if (::getcwd(previous, sizeof previous) != nullptr)
            previous_ = previous;
        char pattern[] = "/tmp/varnholt-core-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) {
            ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
            return;
        }
        root_ = pattern;
        if (::chdir(root_.c_str()) != 0)
            ADD_FAILURE() << "chdir: " << std::strerror(errno);
    }
    ~ScratchDir()
    {
        if (!previous_.empty() && ::chdir(previous_.c_str()) != 0)
            ADD_FAILURE() << "chdir back: " << std::strerror(errno);
        std::error_code ignored;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;

    const std::string &root() const { return root_; }

private:
    std::string previous_;
    std::string root_;
};

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every entry under root with its content (a file), its link target (a link) or "<dir>".
std::map<std::string, std::string> snapshot(const std::string &root)
{
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it);
         it.increment(error)) {
        const std::string name = it->path().lexically_relative(root).string();
        if (it->is_symlink())
            entries[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            entries[name] = "<dir>";
        else
            entries[name] = readFile(it->path().string());
    }
    return entries;
}

std::vector<std::string> sheetLines(const std::string &sheet)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = sheet.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(sheet.substr(start, end - start));
    EXPECT_EQ(start, sheet.size()) << "the last line ends without CR LF";
    return lines;
}

// The heavy pistol of the worked example, as it stands when finishDesign starts.
void loadHeavyPistolExample()
{
    weaponDesign = WeaponDesign{};
    WeaponDesign &d = weaponDesign;
    d.weaponClass = 4;
    d.legality = "sec";
    d.slotTop = "Laser Pointer";
    d.slotBarrel = d.slotUnder = d.slotGrip = "free";
    d.slotStock = "NA";
    d.designCost = 48;
    d.weight = 1.75;
    d.concealability = 4;
    d.fireModes = "HM";
    d.caliber = ".357 -> 8M";
    d.ammoCapacity = 10;
    d.extras = "Markenname; ";
    d.availabilityTime = 1;
    d.availabilityRating = 4;
    d.costFactor = 0.8;
    d.streetIndex = 0.5;
}

const std::string heavyPistolSheet =
    "Typ           : Schwere Pistole(sec)\r\n"
    "Modus         : HM\r\n"
    "Tarn          : 4\r\n"
    "Gewicht       :  1.75 kg\r\n"
    "Munition      : 10\r\n"
    "Kaliber       : .357 -> 8M\r\n"
    "Design Kosten : 48\r\n"
    "Kosten        :    576 =Y=\r\n"
    "Extras        : Markenname; \r\n"
    "Freie Pl\xE4tze\r\n"
    "    Top       : Laser Pointer\r\n"
    "    Under     : free\r\n"
    "    Grip      : free\r\n"
    "    Stock     : NA\r\n"
    "    Barrel    : free\r\n"
    "\r\n"
    "\r\n"
    "Verf\xFCgbarkeit : 5/12 Stunden\r\n"
    "Stra\xDF" "enindex : 0.50\r\n"
    "\r\n"
    "Den Spielleitern steht es frei die Werte f\xFCr ihre Kampange\r\n"
    "zu modifizieren. Sie dienen nur als Richtwerte ;-)\r\n"
    "-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-\r\n"
    "Erstellt mit Varnholt V1.02\r\n";

class FinishDesignTest : public testing::Test {
protected:
    void TearDown() override { weaponDesign = WeaponDesign{}; }
    ScratchDir scratch;
};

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

    EXPECT_DOUBLE_EQ(weaponDesign.price, 576.0);
    EXPECT_EQ(int(weaponDesign.concealability), 4);
    EXPECT_EQ(int(weaponDesign.availabilityTime), 12);
    EXPECT_EQ(int(weaponDesign.availabilityRating), 5);
    EXPECT_EQ(weaponDesign.availabilityTimeText.view(), "12 Stunden");
    EXPECT_EQ(readFile(dataSheetName), heavyPistolSheet);
    EXPECT_EQ(snapshot(scratch.root()).size(), 1u);   // no temporary file left beside it
}

TEST_F(FinishDesignTest, AppliesTheRulesOfItsLegalityAndPrintsThem)
{
    struct Line {
        std::size_t number;   // from 1
        const char *text;     // UTF-8
    };
    struct Row {
        const char *name;
        int weaponClass;
        std::function<void(WeaponDesign &)> adjust;
        double price;
        int availabilityTime, availabilityRating, concealability;
        const char *timeText;
        std::vector<Line> lines;
    };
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
        EXPECT_EQ(written, formatDataSheet(d));
        const std::vector<std::string> lines = sheetLines(written);
        ASSERT_EQ(lines.size(), 24u);
        for (const Line &line : row.lines) {
            SCOPED_TRACE(line.number);
            EXPECT_EQ(lines[line.number - 1], toCp1252(line.text));
        }
    }
}

TEST_F(FinishDesignTest, ReplacesAnEarlierSheetAndKeepsItsPermissions)
{
    writeFile(dataSheetName, std::string(5000, 'x'));
    ASSERT_EQ(::chmod(dataSheetName, 0640), 0);
    loadHeavyPistolExample();
    ASSERT_TRUE(finishDesign().ok());
    EXPECT_EQ(readFile(dataSheetName), heavyPistolSheet);
    struct stat info {};
    ASSERT_EQ(::stat(dataSheetName, &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Through a link the file it names is replaced and the link stays.
    fs::remove(dataSheetName);
    writeFile("echt.txt", "alt");
    fs::create_symlink("echt.txt", dataSheetName);
    loadHeavyPistolExample();
    ASSERT_TRUE(finishDesign().ok());
    EXPECT_TRUE(fs::is_symlink(dataSheetName));
    EXPECT_EQ(readFile("echt.txt"), heavyPistolSheet);
    EXPECT_EQ(snapshot(scratch.root()).size(), 2u);
}

// ---------------------------------------------------------------------------------------------------
// Failures

TEST(SheetWriteFailure, IsReportedAndLeavesWhatWasThere)
{
    struct Row {
        const char *name;
        std::function<void()> prepare;
        const char *path;   // nullptr: finishDesign writes "waffe.txt"
        int errorNumber;
        const char *reason;
    };
    const Row rows[] = {
        {"a folder where the sheet should be",
         [] {
             fs::create_directory(dataSheetName);
             writeFile(std::string(dataSheetName) + "/drin.txt", "alt");
         },
         nullptr, 5, "Ist ein Ordner"},
        {"the disk is full", [] { fs::create_symlink("/dev/full", dataSheetName); }, nullptr, 101,
         "Kein Platz mehr auf dem Datenträger"},
        {"the current folder was removed",
         [] {
             fs::create_directory("weg");
             if (::chdir("weg") != 0 || ::rmdir("../weg") != 0)
                 ADD_FAILURE() << "cannot remove the current folder: " << std::strerror(errno);
         },
         nullptr, 3, "Datei oder Ordner nicht gefunden"},
        {"a path through a missing folder", [] {}, "fehlt/waffe.txt", 3, "Datei oder Ordner nicht gefunden"},
        {"a path through a file", [] { writeFile("datei", "alt"); }, "datei/waffe.txt", 3,
         "Ein Teil des Pfades ist kein Ordner"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        row.prepare();
        const auto before = snapshot(scratch.root());

        SheetResult result;
        if (row.path == nullptr) {
            seedDesign(4);
            result = finishDesign();
            EXPECT_EQ(weaponDesign.price, 350.0);   // the computed values stay
            EXPECT_EQ(weaponDesign.availabilityTimeText.view(), "24 Stunden");
        } else {
            result = writeFileAtomically(row.path, "neu\r\n");
        }
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.errorNumber, row.errorNumber);
        EXPECT_EQ(result.reason, row.reason);
        EXPECT_NE(result.systemError, 0);
        EXPECT_NE(result.path.find("waffe.txt"), std::string::npos) << result.path;
        EXPECT_EQ(snapshot(scratch.root()), before);
    }
    weaponDesign = WeaponDesign{};
}

namespace {

struct ChildOutcome {
    int errorNumber = -1;
    std::string reason;
};

// Runs body in a child process, so that what it gives up (root, file size) stays there, and brings
// back the error number and reason of its result.
ChildOutcome runInChild(const std::function<SheetResult()> &body)
{
    ChildOutcome outcome;
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return outcome;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const SheetResult r = body();
        const int head[2] = {r.errorNumber, static_cast<int>(r.reason.size())};
        const bool sent = ::write(channel[1], head, sizeof head) == sizeof head &&
                          ::write(channel[1], r.reason.data(), r.reason.size()) ==
                              static_cast<ssize_t>(r.reason.size());
        ::_exit(sent ? 0 : 11);
    }
    ::close(channel[1]);
    int head[2] = {-1, 0};
    if (child > 0 && ::read(channel[0], head, sizeof head) == sizeof head) {
        outcome.errorNumber = head[0];
        outcome.reason.resize(static_cast<std::size_t>(head[1]));
        if (head[1] > 0 && ::read(channel[0], outcome.reason.data(), outcome.reason.size()) != head[1])
            ADD_FAILURE() << "the child's reason was cut short";
    }
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the child failed, status " << status;
    return outcome;
}

} // namespace

// A user who may not write: root writes every file, so the case runs in a child that has given up root.
TEST(SheetWriteFailure, RespectsWhatAnUnprivilegedUserMayWrite)
{
    struct Row {
        const char *name;
        mode_t folderMode;
        mode_t sheetMode;
        int errorNumber;
        const char *reason;
        bool replaced;
    };
    const Row rows[] = {
        {"a read-only sheet in a writable folder", 0777, 0444, 5, "Zugriff verweigert", false},
        {"a writable sheet in a read-only folder is written in place", 0555, 0666, 0, "", true},
        {"a read-only sheet in a read-only folder", 0555, 0444, 5, "Zugriff verweigert", false},
    };
    const bool root = ::geteuid() == 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        const std::string old = "alte Daten\r\n";
        writeFile(dataSheetName, old);
        ASSERT_EQ(::chmod(dataSheetName, row.sheetMode), 0);
        ASSERT_EQ(::chmod(scratch.root().c_str(), row.folderMode), 0);

        const auto write = [root] {
            if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(10);
            loadHeavyPistolExample();
            return finishDesign();
        };
        const ChildOutcome outcome = runInChild(write);
        EXPECT_EQ(outcome.errorNumber, row.errorNumber);
        EXPECT_EQ(outcome.reason, row.reason);
        EXPECT_EQ(readFile(dataSheetName), row.replaced ? heavyPistolSheet : old);
        ::chmod(scratch.root().c_str(), 0700);
        EXPECT_EQ(snapshot(scratch.root()).size(), 1u);   // no temporary file left behind
    }
}

// A write that the system cuts short (here by a file-size limit, which binds root too) leaves the
// earlier sheet whole and no temporary file.
TEST(SheetWriteFailure, AWriteCutShortLeavesTheEarlierSheet)
{
    ScratchDir scratch;
    const std::string old = "alte Daten\r\n";
    writeFile(dataSheetName, old);

    const ChildOutcome outcome = runInChild([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(12);
        loadHeavyPistolExample();
        return finishDesign();
    });
    EXPECT_EQ(outcome.errorNumber, 101);
    EXPECT_EQ(outcome.reason, "Die Datei ist zu groß");
    EXPECT_EQ(readFile(dataSheetName), old);
    EXPECT_EQ(snapshot(scratch.root()).size(), 1u);
}
