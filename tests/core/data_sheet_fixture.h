// tests/core/data_sheet_fixture.h: what the data sheet's tests on every system share: a scratch folder
// as the current folder, the worked example and its exact bytes, a snapshot of a folder, and the table
// runner for write failures (the failure is reported, and nothing in the folder changed).
#pragma once

#include "core/data_sheet.h"
#include "platform/files.h"
#include "core/weapon_classes.h"
#include "core/weapon_design.h"
#include "support/support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace sheettest {

namespace fs = std::filesystem;

// A fresh temporary folder that is the current directory for the life of the object.
class ScratchDir {
public:
    const std::string &root() const { return root_; }
    const fs::path &path() const { return folder_.path(); }

private:
    testsupport::TemporaryFolder folder_{"varnholt-core", true};
    std::string root_ = folder_.utf8();
};

// A test in its own scratch folder; the design record is emptied afterwards.
class FinishDesignTest : public testing::Test {
protected:
    void TearDown() override { weaponDesign = WeaponDesign{}; }
    ScratchDir scratch;
};

inline std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every entry under root with its content (a file), its link target (a link) or "<dir>".
inline std::map<std::string, std::string> snapshot(const fs::path &root)
{
    std::map<std::string, std::string> entries;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it);
         it.increment(error)) {
        const std::string name = testsupport::utf8(it->path().lexically_relative(root));
        if (it->is_symlink())
            entries[name] = "-> " + testsupport::utf8(fs::read_symlink(it->path()));
        else if (it->is_directory())
            entries[name] = "<dir>";
        else
            entries[name] = readFile(it->path());
    }
    return entries;
}
inline std::map<std::string, std::string> snapshot(const std::string &utf8Root)
{
    return snapshot(testsupport::fsPath(utf8Root));
}

// The heavy pistol of the worked example, as it stands when finishDesign starts.
inline void loadHeavyPistolExample()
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

inline const std::string heavyPistolSheet =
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

// One way for the write to fail: prepare makes it so in the scratch folder; then either finishDesign
// writes "waffe.txt" (path nullptr) or writeFileAtomically writes "neu" to path.
struct WriteFailure {
    const char *name;
    std::function<void()> prepare;
    const char *path;
    int errorNumber;
    const char *reason;   // UTF-8
};

// Each failure is reported with its number and reason, the computed values stay, and the folder holds
// afterwards exactly what it held before (no temporary file, nothing changed).
inline void expectReportedAndNothingChanged(const std::vector<WriteFailure> &rows)
{
    for (const WriteFailure &row : rows) {
        SCOPED_TRACE(row.name);
        ScratchDir scratch;
        row.prepare();
        const auto before = snapshot(scratch.path());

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
        EXPECT_EQ(snapshot(scratch.path()), before);
    }
    weaponDesign = WeaponDesign{};
}

} // namespace sheettest
