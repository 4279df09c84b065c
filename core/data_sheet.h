// finishDesign: the price and availability of the finished design, and the 24-line data sheet
// "waffe.txt" (code page 1252, CR LF) written all-or-nothing into the current directory. The core makes
// the sheet's bytes; the system below it stores them (WriteDataSheet).
#pragma once

#include <string>
#include <string_view>

struct WeaponDesign;

// Outcome of writing the data sheet. errorNumber is 0 on success, otherwise the run time's error number
// (2 file not found, 3 path not found, 4 too many open files, 5 access denied, 101 disk write error, ...),
// mapped from the system's error; path is the file that failed and reason the system's reason in words
// (UTF-8, German for the common errors).
struct SheetResult {
    int errorNumber = 0;
    int systemError = 0;   // the system's code of the failed call (errno; GetLastError on Windows)
    std::string path;
    std::string reason;
    bool ok() const { return errorNumber == 0; }
};

// "waffe.txt"
extern const char *const dataSheetName;

// Fixed-point text of value: taken to its first 12 significant decimal digits, rounded at the d-th
// decimal (5 and above go up, away from zero), right-aligned in width by leading blanks, never cut. The
// 12 digits are the value rounded there rather than cut, which differs only within 5e-12 of a half: a
// weight of 1.425 kg, held as 1.42499999999999982, prints as the decimal it stands for, "1.43". A value
// that rounds to zero prints without a sign, as the decimal arithmetic of the rules gives 0 there.
std::string formatReal(double value, int width, int decimals);

// The 24 lines of the data sheet for design, each ending in CR LF, as code page 1252 bytes.
std::string formatDataSheet(const WeaponDesign &design);

// The system below the sheet, as a database engine's file layer lies below the engine: writes bytes as
// the sheet of that name in the current folder, all or nothing, and reports a failure (path then the
// sheet's full name for the message), never throws. A failure leaves the earlier sheet as it was. One
// implementation per system in the platform layer, and the build links the one of its target: the file
// of the current folder where the system has files (platform/files.cpp), the site's storage in the
// browser (platform/web/sheet_storage.cpp).
SheetResult WriteDataSheet(const std::string &name, std::string_view bytes);

// Computes price, the concealability limit and availability by legality into weaponDesign (these stay
// either way), then writes the data sheet as "waffe.txt" of the current directory (WriteDataSheet).
SheetResult finishDesign();
