// finishDesign: the price and availability of the finished design, and the 24-line data sheet
// "waffe.txt" (code page 1252, CR LF) written all-or-nothing into the current directory.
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

// Writes bytes to path (UTF-8) all-or-nothing: into a temporary file of a name no one can foresee beside
// it, synced to the disk, that then replaces it in one rename, which is made durable too. Where the folder
// takes no new file but path itself is writable, path is rewritten in place and synced (this case cannot
// be all-or-nothing). A link at path is written through, but on POSIX systems no link on the way, the
// folder parts of a link's target included, is followed further than the system's protection of shared
// folders would follow it (a link of another user in a sticky folder all may write is refused). Only a
// regular file is written: a pipe, a device or a socket at path is refused (5). A failure leaves an existing file as it was, leaves no temporary file, and is
// reported, never thrown. One implementation per system: sheet_file_posix.cpp, sheet_file_win32.cpp.
SheetResult writeFileAtomically(const std::string &path, std::string_view bytes);

// The end of a temporary file's name beside the sheet: ".~" and 16 random hexadecimal digits from the
// system's source of random numbers, so that no other user can plant the name in advance. Throws where
// the system has no such source.
std::string temporarySuffix();

// The reason for a system error (errno; GetLastError on Windows) in German words, as SheetResult::reason
// gives it: named for the common errors, "Systemfehler <n>" for the rest.
std::string systemErrorReason(int error);

// Computes price, the concealability limit and availability by legality into weaponDesign (these stay
// either way), then writes the data sheet to "waffe.txt" in the current directory.
SheetResult finishDesign();
